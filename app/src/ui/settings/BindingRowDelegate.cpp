/*
 * Paints binding rows in three columns from the model's roles: the keys in a fixed-width column on
 * the left, the summary right-aligned at its natural width up to a cap, and the description
 * filling what lies between. All three are elided to fit. `sizeHint` gives every row one height,
 * from the tallest of the three fonts plus the row padding, which suits the view's uniform item
 * sizes.
 */
#include "ui/settings/BindingRowDelegate.hpp"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPainter>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseRow.hpp"
#include "ui/settings/BindingListModel.hpp"

namespace tavelin::app {

void BindingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = index.data(BindingListModel::selectedRole).toBool();
  const bool hovered = index.data(BindingListModel::hoveredRole).toBool();
  painter->save();
  // Rows stay inside the card's rounded corners.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
    QPainterPath card;
    card.addRoundedRect(QRectF(view->viewport()->rect()), kCornerRadius, kCornerRadius);
    painter->setClipPath(card);
  }
  // The list stands for the window's focus of attention: always active.
  HouseRow::paint(*painter, option.rect, option.palette, selected, hovered, true);
  const House::Surface s = House::surface(option.palette);
  // `inner` is narrowed from the left as each column is placed.
  QRect inner = option.rect.marginsRemoved(HouseRow::kPadding);

  const QFont keysFont = House::mono(12, selected && look_.boldKeysWhenSelected);
  const QFont descriptionFont = House::system(12, selected ? QFont::DemiBold : QFont::Normal);
  const QFont summaryFont = House::mono(10);

  painter->setPen(s.text);
  painter->setFont(keysFont);
  // The column keeps its width whatever the keys, so descriptions line up from row to row.
  const QRect keys(inner.left(), inner.top(), look_.keysWidth, inner.height());
  painter->drawText(keys, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(keysFont).elidedText(index.data(BindingListModel::keysRole).toString(),
                                                      Qt::ElideRight, look_.keysWidth));
  // QRect's `right()` is left + width − 1, hence the +1: with inner left 10 and keysWidth 100,
  // keys end at 109 and the description starts at 122.
  inner.setLeft(keys.right() + 1 + kSpacing);

  const QFontMetrics summaryMetrics(summaryFont);
  const QString summary = index.data(BindingListModel::summaryRole).toString();
  const int summaryWidth = std::min(summaryMetrics.horizontalAdvance(summary), look_.summaryMaxWidth);
  painter->setPen(s.dim);
  painter->setFont(summaryFont);
  // The summary box ends on `inner.right()`: with right 399 and width 80 it starts at 320.
  const QRect summaryBox(inner.right() - summaryWidth + 1, inner.top(), summaryWidth, inner.height());
  painter->drawText(summaryBox, Qt::AlignRight | Qt::AlignVCenter,
                    summaryMetrics.elidedText(summary, Qt::ElideRight, summaryWidth));

  // Clamped at 0 so a narrow row draws no description rather than a negative-width rectangle: with
  // the summary at 320, a 8 gap and inner left 122, the description gets 190.
  const int descriptionWidth = std::max(0, summaryBox.left() - kMinimumGap - inner.left());
  painter->setPen(s.text);
  painter->setFont(descriptionFont);
  painter->drawText(QRect(inner.left(), inner.top(), descriptionWidth, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(descriptionFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                             descriptionWidth));
  painter->restore();
}

QSize BindingRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // The height comes from the fonts, not the text, so every row measures the same.
  const int line = std::max({QFontMetrics(House::mono(12)).height(), QFontMetrics(House::system(12)).height(),
                             QFontMetrics(House::mono(10)).height()});
  // Width 0: the list view sizes the rows' width itself.
  return {0, line + HouseRow::kPadding.top() + HouseRow::kPadding.bottom()};
}

}  // namespace tavelin::app
