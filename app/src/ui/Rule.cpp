/*
 * Paints a one-pixel separator filled across its whole width in the palette's line colour, and
 * gives it the separator role for accessibility.
 */
#include "ui/Rule.hpp"

#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"

namespace tavelin::app {

Rule::Rule(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  HouseAccessibility::setRole(*this, QAccessible::Separator);
}

void Rule::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), House::surface(palette()).line);
}

}  // namespace tavelin::app
