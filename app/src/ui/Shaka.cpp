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
  hand.addRoundedRect(QRectF(4.6, 7.2, 7.6, 7.0), 2.6, 2.6);  // the palm round the curled fingers
  for (const double x : {7.6, 9.5, 11.2}) hand.addEllipse(QPointF(x, 7.6), 1.25, 1.25);  // their knuckles
  hand = hand.united(finger({6.0, 9.5}, 7.0, 2.8, -28));  // the thumb, up and out to the left
  hand = hand.united(finger({11.2, 11.6}, 4.6, 2.5, 72));  // the little finger, out to the right
  hand = hand.simplified();
  const double side = std::min(box.width(), box.height());
  QTransform fit;
  fit.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  fit.scale(side / 16.0, side / 16.0);
  return fit.map(hand);
}

}  // namespace tavelin::app
