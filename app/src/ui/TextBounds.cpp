#include "ui/TextBounds.hpp"

#include <algorithm>

namespace tavelin::app {
namespace {

const QString& ellipsis() {
  static const QString mark = QStringLiteral("…");
  return mark;
}

// `text`'s first `count` units, one fewer when the cut would split a pair.
QString left(const QString& text, qsizetype count) {
  if (count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate()) --count;
  return text.left(count);
}

// `text`'s last `count` units, one fewer when the cut would split a pair.
QString right(const QString& text, qsizetype count) {
  if (count > 0 && count < text.size() && text.at(text.size() - count).isLowSurrogate()) --count;
  return text.right(count);
}

}  // namespace

qsizetype TextBounds::limitFor(int width) { return std::max(width, 0) + 16; }

QString TextBounds::head(const QString& text, qsizetype limit) {
  if (text.size() <= limit) return text;
  return left(text, limit) + ellipsis();
}

QString TextBounds::head(std::string_view utf8, qsizetype limit) {
  // A UTF-16 unit takes at most three bytes of UTF-8 (a pair, four for two);
  // a cut inside a character turns into one replacement character that the
  // cut below then drops or keeps as the last one shown.
  const auto bytes = static_cast<std::size_t>(limit) * 3 + 3;
  if (utf8.size() <= bytes) return head(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), limit);
  const QString piece = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(bytes));
  return left(piece, std::min(limit, piece.size() - 1)) + ellipsis();
}

QString TextBounds::elided(const QString& text, const QFontMetrics& metrics, Qt::TextElideMode mode, int width) {
  const qsizetype limit = limitFor(width);
  if (text.size() <= 2 * limit) return metrics.elidedText(text, mode, width);
  QString piece;
  switch (mode) {
    case Qt::ElideMiddle: piece = left(text, limit) + ellipsis() + right(text, limit); break;
    case Qt::ElideLeft: piece = ellipsis() + right(text, limit); break;
    default: piece = left(text, limit) + ellipsis(); break;
  }
  return metrics.elidedText(piece, mode, width);
}

}  // namespace tavelin::app
