/*
 * Draws the application mark: a rounded square with the house face's bold "t" cut out of it, so
 * the background shows through the letter. The widget has a fixed square size and paints through
 * the static paint, which fills shape in the current palette's mark colour. Other painters can
 * call shape or paint directly with any box.
 */
#include "ui/Mark.hpp"

#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"

namespace tavelin::app {

Mark::Mark(int side, QWidget* parent) : QWidget(parent), side_(side) {
  setFixedSize(side, side);
  HouseAccessibility::setRole(*this, QAccessible::Graphic);
  setAccessibleName(QStringLiteral("Tavelin"));
}

QPainterPath Mark::shape(const QRectF& box) {
  // The cap is the largest square centred in box, so a 40 by 30 box gives a 30-side mark centred
  // in it.
  const double side = std::min(box.width(), box.height());
  const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  QPainterPath cap;
  cap.addRoundedRect(square, side * 0.24, side * 0.24);

  // The letter from the house face, scaled to sit in the cap.
  QPainterPath letter;
  letter.addText(0, 0, House::mono(100, true), QStringLiteral("t"));
  const QRectF ink = letter.boundingRect();
  // The glyph is set so its ink height is 58% of the side. The transform's steps apply last first:
  // the ink's centre moves to the origin, is scaled, then moves to the square's centre.
  const double scale = side * 0.58 / ink.height();
  QTransform place;
  place.translate(square.center().x(), square.center().y());
  place.scale(scale, scale);
  place.translate(-ink.center().x(), -ink.center().y());
  return cap.subtracted(place.map(letter));
}

void Mark::paint(QPainter& painter, const QRectF& box, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(shape(box), colour);
  painter.restore();
}

void Mark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QRectF(rect()), House::surface(palette()).mark);
}

}  // namespace tavelin::app
