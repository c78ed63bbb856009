#include "ui/CandidateList.hpp"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseRow.hpp"
#include "ui/KeyCap.hpp"
#include "ui/TextBounds.hpp"

namespace tavelin::app {
namespace {

// Compact rows.
constexpr int kCompactPaddingY = 6;
constexpr int kCompactCellPaddingX = 12;
constexpr int kCompactCellPaddingY = 5;
constexpr int kCompactSpacing = 10;
// Grid cards.
constexpr int kGridPadding = 12;
constexpr int kGridSpacing = 8;
constexpr int kCardPadding = 10;
constexpr int kCardGap = 8;
// List rows.
constexpr int kListPaddingX = 12;
constexpr int kListPaddingY = 7;
constexpr int kListSpacing = 12;

constexpr qsizetype kAccessibleLength = 500;

int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

// `text` broken into at most two lines `width` wide, the second cut at the
// end. Only what two lines can hold is measured and laid out.
QStringList twoLines(const QString& whole, const QFont& font, int width) {
  QFontMetrics metrics(font);
  const QString text = TextBounds::head(whole, 2 * TextBounds::limitFor(width));
  if (metrics.horizontalAdvance(text) <= width) return {text};
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine first = layout.createLine();
  first.setLineWidth(width);
  layout.endLayout();
  const int cut = first.textLength();
  QStringList lines{text.left(cut).trimmed()};
  lines.push_back(metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, width));
  return lines;
}

}  // namespace

CandidateList::CandidateList(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  HouseAccessibility::setRole(*this, QAccessible::List);
}

void CandidateList::setState(const std::vector<KeySequence>& candidates, std::string_view typed, ViewType viewType,
                             QString emptyText) {
  rows_.show(candidates, typed);
  changed(viewType, std::move(emptyText));
}

void CandidateList::setState(std::vector<CandidateRow> rows, ViewType viewType, QString emptyText) {
  rows_.show(std::move(rows));
  changed(viewType, std::move(emptyText));
}

void CandidateList::changed(ViewType viewType, QString emptyText) {
  viewType_ = viewType;
  emptyText_ = std::move(emptyText);
  updateGeometry();
  update();
  HouseAccessibility::itemsChanged(*this);
}

void CandidateList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A change while the window was hidden asked its scroll area for no new
  // layout (Qt only asks a visible parent): ask now, or an emptied list keeps
  // its old height, with a scroll bar over blank rows where its sentence
  // should be.
  updateGeometry();
}

int CandidateList::columnCount(int width, int columnWidth) {
  const int n = columnWidth > 0 ? width / columnWidth : 1;
  return n < 2 ? 1 : n;
}

int CandidateList::gridFirstLineHeight(const CandidateRow& row, int cellWidth) const {
  const QFont font = House::system(12);
  const int textWidth = cellWidth - 2 * kCardPadding - KeyCap::width(row.keys) - kCardGap;
  const auto lines = twoLines(row.description, font, std::max(1, textWidth)).size();
  return std::max(KeyCap::kCell, static_cast<int>(lines) * lineHeight(font));
}

std::vector<QRect> CandidateList::cells(int width) const {
  std::vector<QRect> out;
  out.reserve(rows_.size());
  switch (viewType_) {
    case ViewType::Compact:
    case ViewType::List:
      for (std::size_t i = 0; i < rows_.size(); ++i) out.push_back(cell(i, width));
      break;
    case ViewType::Grid: {
      const int n = columnCount(width, kGridColumnWidth);
      const int inner = width - 2 * kGridPadding - (n - 1) * kGridSpacing;
      const int kindHeight = lineHeight(House::mono(10));
      int top = kGridPadding;
      for (std::size_t first = 0; first < rows_.size(); first += static_cast<std::size_t>(n)) {
        const std::size_t last = std::min(rows_.size(), first + static_cast<std::size_t>(n));
        int height = 0;
        for (std::size_t i = first; i < last; ++i) {
          const int column = static_cast<int>(i - first);
          const int cellWidth = inner * (column + 1) / n - inner * column / n;
          height = std::max(height, gridFirstLineHeight(rows_[i], cellWidth));
        }
        height += 2 * kCardPadding + 4 + kindHeight;
        for (std::size_t i = first; i < last; ++i) {
          const int column = static_cast<int>(i - first);
          const int left = kGridPadding + inner * column / n + column * kGridSpacing;
          const int cellWidth = inner * (column + 1) / n - inner * column / n;
          out.emplace_back(left, top, cellWidth, height);
        }
        top += height + kGridSpacing;
      }
      break;
    }
  }
  return out;
}

int CandidateList::uniformRowHeight() const {
  if (viewType_ == ViewType::Compact) return KeyCap::kCell + 2 * kCompactCellPaddingY;
  return 2 * kListPaddingY + lineHeight(House::system(12)) + 2 + lineHeight(House::mono(10));
}

QRect CandidateList::cell(std::size_t index, int width) const {
  const int i = static_cast<int>(index);
  switch (viewType_) {
    case ViewType::Compact: {
      const int n = columnCount(width, kCompactColumnWidth);
      const int height = uniformRowHeight();
      const int column = i % n;
      const int left = width * column / n;
      const int right = width * (column + 1) / n;
      return {left, kCompactPaddingY + i / n * height, right - left, height};
    }
    case ViewType::List: return {0, i * uniformRowHeight(), width, uniformRowHeight()};
    case ViewType::Grid: return cells(width)[index];
  }
  return {};
}

std::pair<std::size_t, std::size_t> CandidateList::rowsMeeting(const QRect& area, int width) const {
  const std::size_t count = rows_.size();
  if (count == 0 || area.isEmpty()) return {0, 0};
  if (viewType_ == ViewType::Grid) {
    const auto rects = cells(width);
    std::size_t first = count, last = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!rects[i].intersects(area)) continue;
      first = std::min(first, i);
      last = i + 1;
    }
    return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
  }
  const int columns = viewType_ == ViewType::Compact ? columnCount(width, kCompactColumnWidth) : 1;
  const int top = viewType_ == ViewType::Compact ? kCompactPaddingY : 0;
  const int height = uniformRowHeight();
  const auto line = [&](int y) { return std::max(0, (y - top) / height); };
  const auto first = std::min(count, static_cast<std::size_t>(line(area.top())) * static_cast<std::size_t>(columns));
  const auto last =
      std::min(count, static_cast<std::size_t>(line(area.bottom()) + 1) * static_cast<std::size_t>(columns));
  return {first, last};
}

int CandidateList::heightForWidth(int width) const {
  if (rows_.empty()) return 0;
  int bottom = 0;
  if (viewType_ == ViewType::Grid) {
    for (const QRect& r : cells(width)) bottom = std::max(bottom, r.bottom() + 1);
  } else {
    bottom = cell(rows_.size() - 1, width).bottom() + 1;
  }
  switch (viewType_) {
    case ViewType::Compact: return bottom + kCompactPaddingY;
    case ViewType::Grid: return bottom + kGridPadding;
    case ViewType::List: return bottom;
  }
  return bottom;
}

QSize CandidateList::sizeHint() const { return {360, heightForWidth(360)}; }

void CandidateList::paintEvent(QPaintEvent* event) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.fillRect(rect(), s.canvas);

  if (rows_.empty()) {
    painter.setFont(House::system(11));
    painter.setPen(s.dim);
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
    return;
  }

  const QFont description = House::system(12);
  const QFont small = House::mono(10);
  // Only the rows in view: a long list is mostly scrolled out of it.
  const auto [first, last] = rowsMeeting(event->rect(), width());
  const std::vector<QRect> grid = viewType_ == ViewType::Grid ? cells(width()) : std::vector<QRect>{};
  for (std::size_t i = first; i < last; ++i) {
    const CandidateRow& row = rows_[i];
    const QRect cell = grid.empty() ? this->cell(i, width()) : grid[i];
    if (!cell.intersects(event->rect())) continue;
    // A key list too long for its cell is cut there rather than drawn over
    // the next one.
    painter.save();
    painter.setClipRect(cell);
    switch (viewType_) {
      case ViewType::Compact: {
        const QPoint cap(cell.left() + kCompactCellPaddingX, cell.top() + kCompactCellPaddingY);
        KeyCap::paint(painter, cap, row.keys, s, cell.right() - cap.x());
        const int textLeft = cap.x() + KeyCap::width(row.keys) + kCompactSpacing;
        const QRect text(textLeft, cell.top(), cell.right() - kCompactCellPaddingX - textLeft, cell.height());
        painter.setFont(description);
        painter.setPen(s.text);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         TextBounds::elided(row.description, QFontMetrics(description), Qt::ElideRight, text.width()));
        break;
      }
      case ViewType::Grid: {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(cell), 10, 10);
        painter.fillPath(card, s.card);
        painter.restore();
        const QRect inner = cell.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
        const int textLeft = inner.left() + KeyCap::width(row.keys) + kCardGap;
        const int textWidth = std::max(1, inner.right() + 1 - textLeft);
        const int lh = lineHeight(description);
        const QStringList lines = twoLines(row.description, description, textWidth);
        // The key cells and the description are centred on each other: one
        // line sits level with the cells, the cells sit level with two.
        const int textHeight = static_cast<int>(lines.size()) * lh;
        const int rowHeight = std::max(KeyCap::kCell, textHeight);
        KeyCap::paint(painter, QPoint(inner.left(), inner.top() + (rowHeight - KeyCap::kCell) / 2), row.keys, s,
                      inner.width());
        painter.setFont(description);
        painter.setPen(s.text);
        int y = inner.top() + (rowHeight - textHeight) / 2;
        for (const QString& line : lines) {
          painter.drawText(QRect(textLeft, y, textWidth, lh), Qt::AlignLeft | Qt::AlignVCenter, line);
          y += lh;
        }
        painter.setFont(small);
        painter.setPen(s.dim);
        const int kindHeight = lineHeight(small);
        painter.drawText(QRect(inner.left(), inner.bottom() + 1 - kindHeight, inner.width(), kindHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         TextBounds::elided(row.kind, QFontMetrics(small), Qt::ElideRight, inner.width()));
        break;
      }
      case ViewType::List: {
        HouseRow::paint(painter, cell, palette(), false, false, true);
        const QPoint cap(cell.left() + kListPaddingX, cell.top() + (cell.height() - KeyCap::kCell) / 2);
        KeyCap::paint(painter, cap, row.keys, s, cell.right() - cap.x());
        const int textLeft = cap.x() + KeyCap::width(row.keys) + kListSpacing;
        const int textWidth = std::max(1, cell.right() - kListPaddingX - textLeft);
        const int lh = lineHeight(description);
        painter.setFont(description);
        painter.setPen(s.text);
        painter.drawText(QRect(textLeft, cell.top() + kListPaddingY, textWidth, lh), Qt::AlignLeft | Qt::AlignVCenter,
                         TextBounds::elided(row.description, QFontMetrics(description), Qt::ElideRight, textWidth));
        painter.setFont(small);
        painter.setPen(s.dim);
        painter.drawText(QRect(textLeft, cell.top() + kListPaddingY + lh + 2, textWidth, lineHeight(small)),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         TextBounds::elided(row.summary, QFontMetrics(small), Qt::ElideMiddle, textWidth));
        break;
      }
    }
    painter.restore();
  }
}

int CandidateList::accessibleItemCount() const { return rows_.empty() ? 1 : static_cast<int>(rows_.size()); }

QAccessible::Role CandidateList::accessibleItemRole(int) const {
  return rows_.empty() ? QAccessible::StaticText : QAccessible::ListItem;
}

QString CandidateList::accessibleItemName(int index) const {
  if (rows_.empty()) return emptyText_;
  const CandidateRow& row = rows_[static_cast<std::size_t>(index)];
  // A screen reader reads a name whole: a few sentences' worth is enough.
  return TextBounds::head(row.keys, kAccessibleLength) + QStringLiteral(" · ") +
         TextBounds::head(row.description, kAccessibleLength);
}

QString CandidateList::accessibleItemDescription(int index) const {
  if (rows_.empty()) return {};
  return TextBounds::head(rows_[static_cast<std::size_t>(index)].summary, kAccessibleLength);
}

QRect CandidateList::accessibleItemRect(int index) const {
  if (rows_.empty()) return rect();
  return cell(static_cast<std::size_t>(index), width());
}

}  // namespace tavelin::app
