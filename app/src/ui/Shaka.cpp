#include "ui/Shaka.hpp"

#include <QTransform>

namespace tavelin::app {
namespace {

// A finger: a capsule `length` long and `width` wide from `base`, turned by
// `degrees` from upright.
QPainterPath finger(QPointF base, double length, double width, double degrees) {
  QPainterPath capsule;
  capsule.addRoundedRect(QRectF(-width / 2, -length, width, length + width / 2), width / 2, width / 2);
  QTransform turn;
  turn.translate(base.x(), base.y());
  turn.rotate(degrees);
  return turn.map(capsule);
}

}  // namespace

QPainterPath Shaka::shape(const QRectF& box) {
  // Drawn on a 16 × 16 grid, then fitted to the box.
  QPainterPath hand;
  hand.setFillRule(Qt::WindingFill);
  hand.addRoundedRect(QRectF(4.5, 6.5, 7.5, 7), 2.6, 2.6);      // the palm and the curled fingers
  hand.addRoundedRect(QRectF(5.0, 5.2, 2.3, 2.6), 1.1, 1.1);     // knuckles
  hand.addRoundedRect(QRectF(7.1, 5.0, 2.3, 2.8), 1.1, 1.1);
  hand.addRoundedRect(QRectF(9.2, 5.2, 2.3, 2.6), 1.1, 1.1);
  hand = hand.united(finger({5.4, 10.5}, 5.6, 2.5, -58));        // the thumb, out to the left
  hand = hand.united(finger({10.8, 8.2}, 6.2, 2.3, 32));         // the little finger, up to the right
  hand = hand.simplified();
  const double side = std::min(box.width(), box.height());
  QTransform fit;
  fit.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  fit.scale(side / 16.0, side / 16.0);
  return fit.map(hand);
}

}  // namespace tavelin::app
