#include "ui/LinkButton.hpp"

#include "ui/House.hpp"

namespace tavelin::app {

LinkButton::LinkButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  // Reached with Tab; a click does not leave it looking hovered.
  setFocusPolicy(Qt::TabFocus);
}

QColor LinkButton::ink() const {
  const House::Surface s = House::surface(palette());
  if (!isEnabled()) {
    QColor faded = s.dim;
    faded.setAlphaF(0.4f);
    return faded;
  }
  return underMouse() || isDown() || hasFocus() ? s.text : s.dim;
}

void LinkButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void LinkButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

}  // namespace tavelin::app
