/*
 * Sets three text roles of a widget's palette, in the Active and Inactive groups, to one colour
 * member of the house surface, and does so again on each PaletteChange of that widget. The
 * follower is created as the widget's child, so it is deleted along with the widget.
 */
#include "ui/HouseInk.hpp"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace tavelin::app {

HouseInk::HouseInk(QWidget& widget, Ink ink) : QObject(&widget), ink_(ink) {}

HouseInk* HouseInk::follow(QWidget& widget, Ink ink) {
  auto* follower = new HouseInk(widget, ink);
  widget.installEventFilter(follower);
  follower->apply(widget);
  return follower;
}

void HouseInk::setInk(Ink ink) {
  ink_ = ink;
  apply(*static_cast<QWidget*>(parent()));
}

void HouseInk::apply(QWidget& widget) const {
  const QColor colour = House::surface(widget.palette()).*ink_;
  QPalette palette = widget.palette();
  // Returning early here stops a loop: setPalette raises its own PaletteChange, and the filter
  // would otherwise apply the same colour again.
  if (palette.color(QPalette::WindowText) == colour && palette.color(QPalette::Text) == colour) return;
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
  }
  widget.setPalette(palette);
}

bool HouseInk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::PaletteChange && watched == parent()) apply(*static_cast<QWidget*>(watched));
  return false;
}

}  // namespace tavelin::app
