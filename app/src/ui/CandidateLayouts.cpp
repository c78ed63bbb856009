/*
 * Three stateless layouts place and draw the typing window's candidate rows, and of() picks one by
 * view type. Compact and List derive from UniformLayout, where all rows share one height, so any
 * row's cell and the visible range come from arithmetic. Grid sizes each line of cards by
 * measuring descriptions, which can wrap to two lines, so every query lays out all cards and takes
 * a slice. Each layout's paint() draws one row inside the cell the same layout computed.
 */
#include "ui/CandidateLayouts.hpp"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>

#include "ui/CandidateList.hpp"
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

int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

// `text` broken into at most two lines `width` wide, the second cut at the
// end. Only what two lines can hold is measured and laid out.
QStringList twoLines(const QString& whole, const QFont& font, int width) {
  // Only the head that TextBounds allows for two lines of this width is measured, which keeps a
  // long description from being laid out whole.
  QFontMetrics metrics(font);
  const QString text = TextBounds::head(whole, 2 * TextBounds::limitFor(width));
  // Text that fits on one line returns as one line.
  if (metrics.horizontalAdvance(text) <= width) return {text};
  QTextLayout layout(text, font);
  layout.beginLayout();
  // QTextLayout breaks the first line at `width`, and `cut` counts the characters it holds. The
  // rest is trimmed and elided on the right.
  QTextLine first = layout.createLine();
  first.setLineWidth(width);
  layout.endLayout();
  const int cut = first.textLength();
  QStringList lines{text.left(cut).trimmed()};
  lines.push_back(metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, width));
  return lines;
}

// Rows all of one height, in as many columns as fit: where any row is can be
// worked out without laying out the others.
class UniformLayout : public CandidateLayout {
 public:
  // Column edges come from integer shares of `width`, so the columns always add up to it exactly.
  // Example: width 301 in 2 columns gives 0–150 and 150–301.
  QRect cell(const CandidateRows&, std::size_t index, int width) const override {
    const int i = static_cast<int>(index);
    const int n = columns(width);
    const int height = rowHeight();
    const int column = i % n;
    const int left = width * column / n;
    const int right = width * (column + 1) / n;
    return {left, top() + i / n * height, right - left, height};
  }

  std::pair<std::size_t, std::size_t> rowsMeeting(const CandidateRows& rows, const QRect& area,
                                                  int width) const override {
    const std::size_t count = rows.size();
    if (count == 0 || area.isEmpty()) return {0, 0};
    const auto n = static_cast<std::size_t>(columns(width));
    const int height = rowHeight();
    const auto line = [&](int y) { return static_cast<std::size_t>(std::max(0, (y - top()) / height)); };
    return {std::min(count, line(area.top()) * n), std::min(count, (line(area.bottom()) + 1) * n)};
  }

  // The rows must not be empty, since size() - 1 would wrap.
  int heightForWidth(const CandidateRows& rows, int width) const override {
    return cell(rows, rows.size() - 1, width).bottom() + 1 + bottomPadding();
  }

 protected:
  virtual int columns(int width) const = 0;
  virtual int top() const = 0;
  virtual int bottomPadding() const = 0;
  virtual int rowHeight() const = 0;
};

// Key cells and a one-line description, in columns.
class CompactLayout final : public UniformLayout {
 public:
  // The key caps may use the whole width past the padding. The description starts after them and
  // is elided and centred vertically in the full cell.
  void paint(QPainter& painter, const CandidateRow& row, const QRect& cell, const House::Surface& s,
             const QPalette&) const override {
    const QFont description = House::system(12);
    const QPoint cap(cell.left() + kCompactCellPaddingX, cell.top() + kCompactCellPaddingY);
    KeyCap::paint(painter, cap, row.keys, s, cell.right() - cap.x());
    const int textLeft = cap.x() + KeyCap::width(row.keys) + kCompactSpacing;
    const QRect text(textLeft, cell.top(), cell.right() - kCompactCellPaddingX - textLeft, cell.height());
    painter.setFont(description);
    painter.setPen(s.text);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     TextBounds::elided(row.description, QFontMetrics(description), Qt::ElideRight, text.width()));
  }

 protected:
  int columns(int width) const override { return CandidateList::columnCount(width, CandidateList::kCompactColumnWidth); }
  int top() const override { return kCompactPaddingY; }
  int bottomPadding() const override { return kCompactPaddingY; }
  // Matches paint: a cap's height plus the vertical padding above and below.
  int rowHeight() const override { return KeyCap::kCell + 2 * kCompactCellPaddingY; }
};

// One row across, with the description over the action's summary.
class ListLayout final : public UniformLayout {
 public:
  // The caps are centred vertically. The description sits on the top line, and the summary sits
  // 2px below it in dim monospace, elided in the middle.
  void paint(QPainter& painter, const CandidateRow& row, const QRect& cell, const House::Surface& s,
             const QPalette& palette) const override {
    const QFont description = House::system(12);
    const QFont small = House::mono(10);
    HouseRow::paint(painter, cell, palette, false, false, true);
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
  }

 protected:
  int columns(int) const override { return 1; }
  int top() const override { return 0; }
  int bottomPadding() const override { return 0; }
  // Must stay equal to the two lines, the padding and the 2px gap that paint() uses.
  int rowHeight() const override {
    return 2 * kListPaddingY + lineHeight(House::system(12)) + 2 + lineHeight(House::mono(10));
  }
};

// Cards in columns, each line of cards as tall as its tallest description
// (one or two lines) needs: a card's place depends on the cards before it.
class GridLayout final : public CandidateLayout {
 public:
  // Lays out all cards once and slices, instead of laying out all of them per index through the
  // base class.
  std::vector<QRect> cellsOf(const CandidateRows& rows, std::size_t from, std::size_t to, int width) const override {
    std::vector<QRect> out = all(rows, width);
    return {out.begin() + static_cast<std::ptrdiff_t>(from), out.begin() + static_cast<std::ptrdiff_t>(to)};
  }

  // `index` must be below the row count. Each call lays out every card.
  QRect cell(const CandidateRows& rows, std::size_t index, int width) const override { return all(rows, width)[index]; }

  // Scans every card. The range runs from the first card meeting `area` to the last, and is {0, 0}
  // when none meets it.
  std::pair<std::size_t, std::size_t> rowsMeeting(const CandidateRows& rows, const QRect& area,
                                                  int width) const override {
    if (rows.empty() || area.isEmpty()) return {0, 0};
    const auto rects = all(rows, width);
    std::size_t first = rects.size(), last = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (!rects[i].intersects(area)) continue;
      first = std::min(first, i);
      last = i + 1;
    }
    return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
  }

  // Without rows, all() is empty and this returns the padding alone.
  int heightForWidth(const CandidateRows& rows, int width) const override {
    int bottom = 0;
    for (const QRect& r : all(rows, width)) bottom = std::max(bottom, r.bottom() + 1);
    return bottom + kGridPadding;
  }

  void paint(QPainter& painter, const CandidateRow& row, const QRect& cell, const House::Surface& s,
             const QPalette&) const override {
    const QFont description = House::system(12);
    const QFont small = House::mono(10);
    // Antialiasing is turned on only for the rounded fill, and save/restore keeps it off for the
    // text.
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
    // The key cells and the description are centred on each other: one line
    // sits level with the cells, the cells sit level with two.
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
    // The kind line sits at the bottom of the card, in the space that all() adds below the
    // description.
    const int kindHeight = lineHeight(small);
    painter.drawText(QRect(inner.left(), inner.bottom() + 1 - kindHeight, inner.width(), kindHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     TextBounds::elided(row.kind, QFontMetrics(small), Qt::ElideRight, inner.width()));
  }

 private:
  // Every card's cell: a line of cards is placed below the one before.
  static std::vector<QRect> all(const CandidateRows& rows, int width) {
    // Example: width 500 and 3 columns give inner 500 − 24 − 16 = 460 and cell widths 153, 154 and
    // 153. The second card starts at 12 + 153 + 8 = 173.
    std::vector<QRect> out;
    out.reserve(rows.size());
    const int n = CandidateList::columnCount(width, CandidateList::kGridColumnWidth);
    const int inner = width - 2 * kGridPadding - (n - 1) * kGridSpacing;
    const int kindHeight = lineHeight(House::mono(10));
    const auto cellWidth = [&](int column) { return inner * (column + 1) / n - inner * column / n; };
    int top = kGridPadding;
    for (std::size_t first = 0; first < rows.size(); first += static_cast<std::size_t>(n)) {
      const std::size_t last = std::min(rows.size(), first + static_cast<std::size_t>(n));
      // A line of cards is as tall as its tallest description or caps, plus the card padding, a
      // 4px gap and the kind line.
      int height = 0;
      for (std::size_t i = first; i < last; ++i) {
        height = std::max(height, firstLineHeight(rows[i], cellWidth(static_cast<int>(i - first))));
      }
      height += 2 * kCardPadding + 4 + kindHeight;
      for (std::size_t i = first; i < last; ++i) {
        const int column = static_cast<int>(i - first);
        out.emplace_back(kGridPadding + inner * column / n + column * kGridSpacing, top, cellWidth(column), height);
      }
      top += height + kGridSpacing;
    }
    return out;
  }

  // The taller of the key cells and the description's one or two lines.
  static int firstLineHeight(const CandidateRow& row, int cellWidth) {
    const QFont font = House::system(12);
    const int textWidth = cellWidth - 2 * kCardPadding - KeyCap::width(row.keys) - kCardGap;
    const auto lines = twoLines(row.description, font, std::max(1, textWidth)).size();
    return std::max(KeyCap::kCell, static_cast<int>(lines) * lineHeight(font));
  }
};

}  // namespace

// The default builds the cells one by one through cell(), which is cheap only for uniform layouts.
std::vector<QRect> CandidateLayout::cellsOf(const CandidateRows& rows, std::size_t first, std::size_t last,
                                            int width) const {
  std::vector<QRect> out;
  out.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) out.push_back(cell(rows, i, width));
  return out;
}

// Function-local statics make each layout once. The return after the switch covers a value outside
// the enum.
const CandidateLayout& CandidateLayout::of(ViewType viewType) {
  static const CompactLayout compact;
  static const ListLayout list;
  static const GridLayout grid;
  switch (viewType) {
    case ViewType::Compact: return compact;
    case ViewType::List: return list;
    case ViewType::Grid: return grid;
  }
  return compact;
}

}  // namespace tavelin::app
