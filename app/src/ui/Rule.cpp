#include "ui/Rule.hpp"

#include <QPainter>

#include "ui/House.hpp"

namespace tavelin::app {

Rule::Rule(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Rule::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), House::surface(palette()).line);
}

}  // namespace tavelin::app
