/*
 * Fills a list row's background by state, with selected taking precedence over hovered, then
 * hovered over plain, and lays the selection bar down its left edge.
 */
#include "ui/HouseRow.hpp"

#include <QPainter>
#include <QPalette>

#include "ui/House.hpp"

namespace tavelin::app {

void HouseRow::paint(QPainter& painter, const QRect& row, const QPalette& palette, bool selected, bool hovered,
                     bool windowActive) {
  const House::Surface s = House::surface(palette);
  painter.fillRect(row, selected ? s.raised : hovered ? s.hover : s.card);
  if (selected) {
    painter.fillRect(QRect(row.left(), row.top(), kBarWidth, row.height()), windowActive ? House::amber500() : s.dim);
  }
}

}  // namespace tavelin::app
