/*
 * Gathers what custom-drawn link buttons share while painting: the ink for their state, the
 * content rect inside the ring room, and the focus ring. It also adds hover redraws and a click on
 * Return or Enter.
 */
#include "ui/LinkButton.hpp"

#include <QKeyEvent>
#include <QPainter>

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
  // Hover, a press or keyboard focus raises the dim ink to the text colour.
  return underMouse() || isDown() || hasFocus() ? s.text : s.dim;
}

void LinkButton::paintFocus(QPainter& painter, double radius) const {
  if (!HouseStyle::showsFocus(*this)) return;
  // The outline is inset by half the ring width, so the 2-wide ring centred on it stays within the
  // widget's rect.
  const double half = HouseStyle::kFocusRingWidth / 2;
  HouseStyle::paintFocusRing(painter, QRectF(rect()).adjusted(half, half, -half, -half), radius,
                             House::surface(palette()).focus());
}

void LinkButton::keyPressEvent(QKeyEvent* event) {
  // Only Return or Enter without modifiers is handled here; every other key, Space included, goes
  // to QAbstractButton.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    animateClick();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void LinkButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // The link is repainted on entering and leaving because ink depends on underMouse.
  update();
}

void LinkButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

}  // namespace tavelin::app
