/*
 * Paints the typing window's header: the brand word at the left, the typed keys as amber cells
 * after it, and three layout options at the right, with the chosen one framed. A press or
 * accessibility action on an option calls chooseViewType; the header ignores any other press.
 * setState repaints only the typed area when just the text changed, and paintEvent skips the brand
 * and options when they lie outside the repainted rect. Accessible items list the typed text, then
 * one button per option.
 */
#include "ui/MainHeader.hpp"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <array>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/KeyCap.hpp"

namespace tavelin::app {
namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 11;
constexpr int kRowHeight = 20;
constexpr QSize kOption{26, 20};
constexpr int kMinimumSpace = 8;  // between the typed keys and the switch
constexpr int kBrandGap = 12;

struct LayoutOption {
  ViewType viewType;
  const char* name;
  const char* help;
};

// This order sets the options' places from left to right and their accessible indices (index − 1).
// It also fixes typedArea's right edge, which ends before the first entry.
constexpr std::array<LayoutOption, 3> kOptions{{
    {ViewType::Compact, "Compact", "Compact · Ctrl+1"},
    {ViewType::Grid, "Grid", "Grid · Ctrl+2"},
    {ViewType::List, "List", "List · Ctrl+3"},
}};

QFont eyebrowFont() {
  QFont font = House::mono(10, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return font;
}

const QString& brandWord() {
  static const QString word = QStringLiteral("TAVELIN");
  return word;
}

// Small line drawings standing for the three layouts, centred in `box`.
void paintOptionIcon(QPainter& painter, ViewType viewType, const QRectF& box, const QColor& ink) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ink, 1.2));
  painter.setBrush(Qt::NoBrush);
  const QPointF c = box.center();
  switch (viewType) {
    case ViewType::Compact: {
      const QRectF frame(c.x() - 7, c.y() - 5, 14, 10);
      painter.drawRoundedRect(frame, 2, 2);
      // The compact frame is 14 wide, and lines at a third and two thirds of it split it into
      // three columns.
      painter.drawLine(QPointF(frame.left() + 14.0 / 3, frame.top()), QPointF(frame.left() + 14.0 / 3, frame.bottom()));
      painter.drawLine(QPointF(frame.left() + 28.0 / 3, frame.top()), QPointF(frame.left() + 28.0 / 3, frame.bottom()));
      break;
    }
    case ViewType::Grid:
      for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
          // Two 4.5 squares on a 6.5 step leave a gap of 2 between them, and the block spans from
          // −5.5 to +5.5 about the centre.
          painter.drawRoundedRect(QRectF(c.x() - 5.5 + column * 6.5, c.y() - 5.5 + row * 6.5, 4.5, 4.5), 1, 1);
        }
      }
      break;
    case ViewType::List:
      for (int row = 0; row < 3; ++row) {
        // Each of the three rows, at −4, 0 and +4 from the centre, is a filled dot followed by a
        // line.
        const double y = c.y() - 4 + row * 4;
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(c.x() - 5, y), 0.9, 0.9);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(c.x() - 2.5, y), QPointF(c.x() + 6, y));
      }
      break;
  }
  painter.restore();
}

}  // namespace

MainHeader::MainHeader(std::function<void(ViewType)> chooseViewType, QWidget* parent)
    : QWidget(parent), chooseViewType_(std::move(chooseViewType)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  HouseAccessibility::setRole(*this, QAccessible::ToolBar);
  setAccessibleName(QStringLiteral("Tavelin"));
}

MainHeader::TypedKeys MainHeader::fitTyped(const QString& typed, int width) {
  TypedKeys out;
  const int step = KeyCap::kCell + KeyCap::kGap;
  // Each cell takes 22 with its gap, and the last needs no gap, hence the added kGap; a width of
  // 100 gives (100 + 3) / 22 = 4.
  const auto fits = static_cast<qsizetype>(std::max(0, (width + KeyCap::kGap) / step));
  const qsizetype count = KeyCap::count(typed);
  if (count <= fits) {
    // The full count is passed as the limit, so every key is taken.
    out.keys = KeyCap::characters(typed, count);
    return out;
  }
  // The ellipsis takes a cell of its own; the newest keys fill the rest,
  // taken from the end without taking the rest apart.
  out.elided = true;
  // One cell is given to the ellipsis; with fits at 0 or 1 nothing is kept, and only the ellipsis
  // shows.
  const qsizetype keep = std::max<qsizetype>(0, fits - 1);
  // 2 × keep UTF-16 units from the end hold at least keep keys even if each key is a pair. A cut
  // that starts on a low surrogate yields a stray first entry, and the slice below drops it. With
  // fits 4, keep is 3 and the last 6 units are read.
  const QStringList tail = KeyCap::characters(typed.right(std::min(typed.size(), 2 * keep)), 2 * keep);
  // Only the last keep entries are kept, which are the newest keys.
  out.keys = tail.mid(std::max<qsizetype>(0, tail.size() - keep));
  return out;
}

QRect MainHeader::typedArea() const {
  const int left = kPaddingX + QFontMetrics(eyebrowFont()).horizontalAdvance(brandWord()) + kBrandGap;
  // The area ends kMinimumSpace before the first option's box.
  const int right = optionRect(kOptions.front().viewType).left() - kMinimumSpace;
  // The width is clamped to 0 when the header is too narrow for any space between the brand and
  // the options.
  return {left, kPaddingY, std::max(0, right - left), kRowHeight};
}

void MainHeader::setState(const QString& typed, ViewType viewType) {
  if (typed == typed_ && viewType == viewType_) return;
  // A key typed changes only the typed keys: the brand word and the layout
  // options are not drawn again for it.
  const bool onlyTyped = viewType == viewType_;
  typed_ = typed;
  viewType_ = viewType;
  if (onlyTyped) {
    // Only the typed area is repainted, so paintEvent's asked test skips the brand and options.
    update(typedArea());
  } else {
    update();
  }
  // Accessibility is told of every change, whether to the typed text or to the layout.
  HouseAccessibility::itemsChanged(*this);
}

// One hairline more than the row: the divider under the header.
QSize MainHeader::sizeHint() const { return {360, kPaddingY * 2 + kRowHeight + 1}; }

QRect MainHeader::optionRect(ViewType viewType) const {
  int index = 0;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    // A view type not found in kOptions falls back to index 0.
    if (kOptions[i].viewType == viewType) index = static_cast<int>(i);
  }
  // The options sit flush right inside the padding, 26 wide each; on a 360-wide header they start
  // at 360 − 16 − 78 = 266.
  const int left = width() - kPaddingX - kOption.width() * static_cast<int>(kOptions.size());
  return {QPoint(left + index * kOption.width(), kPaddingY), kOption};
}

void MainHeader::paintEvent(QPaintEvent* event) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.fillRect(rect(), s.card);
  painter.fillRect(QRect(0, height() - 1, width(), 1), s.line);
  // What lies wholly outside the area asked for is not drawn at all: the
  // clip would throw it away, but only after it was shaped and filled.
  const auto asked = [event](const QRect& area) { return area.adjusted(-4, -4, 4, 4).intersects(event->rect()); };

  // The brand word, in capitals with a little air between the letters.
  painter.setFont(eyebrowFont());
  painter.setPen(s.amberText);
  const QRect row(kPaddingX, kPaddingY, width() - 2 * kPaddingX, kRowHeight);
  const int brandWidth = QFontMetrics(eyebrowFont()).horizontalAdvance(brandWord());
  // The brand is tested against its own text width, not the whole row it is drawn into.
  if (asked(QRect(kPaddingX, kPaddingY, brandWidth, kRowHeight))) {
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, brandWord());
  }

  const QRect area = typedArea();
  // Integer division of (20 − 19) / 2 gives 0, so cells start at the top padding, 11.
  const int cellTop = kPaddingY + (kRowHeight - KeyCap::kCell) / 2;
  // The typed area has no asked test: setState repaints it alone, so any repaint may include it.
  if (typed_.isEmpty()) {
    painter.setFont(House::mono(12));
    painter.setPen(s.dim);
    const QFontMetrics metrics(painter.font());
    // The prompt is elided to the area so it never runs into the options.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(QStringLiteral("type a sequence"), Qt::ElideRight, area.width()));
  } else {
    const TypedKeys shown = fitTyped(typed_, area.width());
    int x = area.left();
    if (shown.elided) {
      KeyCap::paintDimCell(painter, QPoint(x, cellTop), QStringLiteral("…"), s);
      x += KeyCap::kCell + KeyCap::kGap;
    }
    for (const QString& key : shown.keys) {
      KeyCap::paintAmberCell(painter, QPoint(x, cellTop), key);
      x += KeyCap::kCell + KeyCap::kGap;
    }
  }

  for (const LayoutOption& option : kOptions) {
    const QRect box = optionRect(option.viewType);
    if (!asked(box)) continue;
    const bool chosen = option.viewType == viewType_;
    if (chosen) {
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(House::amber500(), 1));
      painter.setBrush(s.raised);
      // The half-pixel inset puts the 1-wide pen on whole pixels inside the box.
      painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
      painter.restore();
    }
    paintOptionIcon(painter, option.viewType, box, chosen ? s.text : s.dim);
  }
}

void MainHeader::mousePressEvent(QMouseEvent* event) {
  for (const LayoutOption& option : kOptions) {
    // The hit test uses the same optionRect that paintEvent frames.
    if (optionRect(option.viewType).contains(event->position().toPoint())) {
      // A press on an option is accepted even when there is no callback.
      if (chooseViewType_) chooseViewType_(option.viewType);
      event->accept();
      return;
    }
  }
  // Anywhere else the press belongs to the window, which may be dragged by it.
  event->ignore();
}

// The typed text first, then the layout options.
int MainHeader::accessibleItemCount() const { return 1 + static_cast<int>(kOptions.size()); }

QAccessible::Role MainHeader::accessibleItemRole(int index) const {
  // Index 0 is the typed text, and every later index is an option button.
  return index == 0 ? QAccessible::StaticText : QAccessible::Button;
}

QString MainHeader::accessibleItemName(int index) const {
  if (index == 0) return typed_.isEmpty() ? QStringLiteral("type a sequence") : typed_;
  // Indices from 1 map to kOptions[index − 1], so index must be below accessibleItemCount.
  return QString::fromUtf8(kOptions[static_cast<std::size_t>(index - 1)].name);
}

QString MainHeader::accessibleItemDescription(int index) const {
  if (index == 0) return {};
  return QString::fromUtf8(kOptions[static_cast<std::size_t>(index - 1)].help);
}

bool MainHeader::accessibleItemChecked(int index) const {
  // Only the option matching the current view type reads as checked, and the typed text never
  // does.
  return index > 0 && kOptions[static_cast<std::size_t>(index - 1)].viewType == viewType_;
}

QRect MainHeader::accessibleItemRect(int index) const {
  return index == 0 ? typedArea() : optionRect(kOptions[static_cast<std::size_t>(index - 1)].viewType);
}

void MainHeader::pressAccessibleItem(int index) {
  // Pressing the typed-text item does nothing.
  if (index > 0 && chooseViewType_) chooseViewType_(kOptions[static_cast<std::size_t>(index - 1)].viewType);
}

bool MainHeader::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    for (const LayoutOption& option : kOptions) {
      if (optionRect(option.viewType).contains(help->pos())) {
        QToolTip::showText(help->globalPos(), QString::fromUtf8(option.help), this);
        return true;
      }
    }
    // Outside every option any shown tooltip is hidden, and returning true skips QWidget's own
    // tooltip handling.
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace tavelin::app
