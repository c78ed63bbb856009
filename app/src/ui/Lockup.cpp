/*
 * Lays out and paints the product name as a wordmark. When showsBlock holds, it becomes a square
 * mark beside the wordmark with the subtitle below. geometry derives every position and the
 * overall size from font metrics. sizeHint and paintEvent both read geometry, so the size and the
 * drawing agree. Each line's origin moves by its first glyph's left bearing, so the ink of both
 * lines starts at the same x.
 */
#include "ui/Lockup.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/Brand.hpp"
#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/Mark.hpp"

namespace tavelin::app {
namespace {

constexpr double kMarkGap = 12;
constexpr double kLineGap = 6;

QString name() { return QString::fromLatin1(brand::kProductName); }
QFont wordFont(int size) { return House::mono(size, true); }
QFont subtitleFont() { return House::system(11); }

// How far the first glyph's ink starts right of the line's origin.
double inkOffset(const QFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  // Callers subtract this from a line's origin, so a positive bearing moves the text left and a
  // negative one moves it right.
  return QFontMetricsF(font).leftBearing(text.front());
}

}  // namespace

Lockup::Lockup(int size, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent), size_(size), subtitle_(std::move(subtitle)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  HouseAccessibility::setRole(*this, QAccessible::StaticText);
  // The name and subtitle are joined with a dash only when the subtitle is actually drawn.
  setAccessibleName(showsBlock() ? name() + QStringLiteral(" — ") + *subtitle_ : name());
}

Lockup::Geometry Lockup::geometry() const {
  const QFontMetricsF word(wordFont(size_));
  Geometry g;
  if (!showsBlock()) {
    // Alone, the word sits on a baseline at the ascent, and its width is the advance less the
    // bearing shift.
    g.word = QPointF(-inkOffset(wordFont(size_), name()), word.ascent());
    g.size = QSizeF(word.horizontalAdvance(name()) + g.word.x(), word.height());
    return g;
  }
  const QFontMetricsF sub(subtitleFont());
  // The mark spans from the wordmark's cap height down to the subtitle's
  // baseline, so it sits level with the lettering beside it.
  const double wordBaseline = word.ascent();
  // The subtitle's baseline lies below the word's descent, the line gap of 6 and the subtitle's
  // cap height.
  const double subtitleBaseline = wordBaseline + word.descent() + kLineGap + sub.capHeight();
  const double markTop = wordBaseline - word.capHeight();
  // The mark is square, its side running from the word's cap top to the subtitle's baseline; a cap
  // top at 6 and a baseline at 40 give a 34 square.
  const double side = subtitleBaseline - markTop;
  g.mark = QRectF(0, markTop, side, side);
  const double textLeft = side + kMarkGap;
  g.word = QPointF(textLeft - inkOffset(wordFont(size_), name()), wordBaseline);
  g.subtitle = QPointF(textLeft - inkOffset(subtitleFont(), *subtitle_), subtitleBaseline);
  // The block is as wide as the longer line, each measured from its shifted origin.
  const double width = std::max(g.word.x() + word.horizontalAdvance(name()),
                                g.subtitle.x() + sub.horizontalAdvance(*subtitle_));
  g.size = QSizeF(width, subtitleBaseline + sub.descent());
  return g;
}

QSize Lockup::sizeHint() const {
  const QSizeF size = geometry().size;
  // Fractional sizes are rounded up so that no ink is cut; the width also gets one extra pixel.
  return {static_cast<int>(std::ceil(size.width())) + 1, static_cast<int>(std::ceil(size.height()))};
}

void Lockup::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  const Geometry g = geometry();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The mark and subtitle are drawn only in the block form, the same test geometry uses.
  if (showsBlock()) Mark::paint(painter, g.mark, s.mark);
  painter.setFont(wordFont(size_));
  painter.setPen(s.text);
  painter.drawText(g.word, name());
  if (showsBlock()) {
    painter.setFont(subtitleFont());
    painter.setPen(s.dim);
    painter.drawText(g.subtitle, *subtitle_);
  }
}

}  // namespace tavelin::app
