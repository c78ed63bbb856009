#pragma once

#include <QMargins>

class QPainter;
class QPalette;
class QRect;

namespace tavelin::app {

// The background of a row in a house list: raised when selected, hover
// under the pointer, card otherwise, with a 3-wide bar along the leading
// edge of a selected row (amber in an active window, dim in an inactive one).
struct HouseRow {
  static constexpr QMargins kPadding{12, 7, 12, 7};
  static constexpr int kBarWidth = 3;

  static void paint(QPainter& painter, const QRect& row, const QPalette& palette, bool selected, bool hovered,
                    bool windowActive);
};

}  // namespace tavelin::app
