/*
 * Draws a one-pixel rule filled with the surface's line colour, read from the current palette at
 * each paint.
 */
#include "ui/settings/Divider.hpp"

#include <QPainter>

#include "ui/House.hpp"

namespace tavelin::app {

Divider::Divider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), House::surface(palette()).line);
}

}  // namespace tavelin::app
