#pragma once

#include <QFontMetrics>
#include <QString>
#include <string_view>

namespace tavelin::app {

// Texts from a hand-edited file may be any length; a line on screen shows a
// few hundred characters at most. Measuring, laying out or eliding a whole
// multi-megabyte string costs seconds and gigabytes for nothing, so the
// views cut long texts to a bounded piece first. No glyph a view draws is
// narrower than a pixel, so `width` characters always cover `width` pixels.
struct TextBounds {
  // The characters a view keeps of any one text.
  static constexpr qsizetype kKept = 4096;

  // The first `limit` UTF-16 units of `text`, never splitting a surrogate
  // pair, with "…" after them when anything was cut.
  static QString head(const QString& text, qsizetype limit = kKept);
  // The same from UTF-8, converting only the piece that is kept.
  static QString head(std::string_view utf8, qsizetype limit = kKept);

  // What QFontMetrics::elidedText gives for the whole of `text`, worked out
  // on a piece bounded by `width`: the start for Qt::ElideRight, the start
  // and the end for Qt::ElideMiddle.
  static QString elided(const QString& text, const QFontMetrics& metrics, Qt::TextElideMode mode, int width);

  // How many characters can matter for a line `width` pixels wide.
  static qsizetype limitFor(int width);
};

}  // namespace tavelin::app
