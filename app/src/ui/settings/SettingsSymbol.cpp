/*
 * Draws each tab's line symbol. paint maps a square of the box onto a 24-unit grid, sets a
 * round-capped 1.6-unit pen with no fill, and hands the painter to that tab's drawing. Each
 * drawing works in grid coordinates and wraps any change of pen or brush in save and restore.
 * paint's own restore then returns the caller's painter as it was.
 */
#include "ui/settings/SettingsSymbol.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace tavelin::app {
namespace {

// Every drawing is made on a 24 × 24 grid and scaled to its box.
constexpr double kGrid = 24;
// The pen is not cosmetic, so its width scales with the grid: in a 20-pixel box it is 1.6 × 20/24
// ≈ 1.33 pixels.
constexpr double kStroke = 1.6;

QPointF polar(QPointF centre, double radius, double angle) {
  return {centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
}

void gear(QPainter& p) {
  const QPointF c(12, 12);
  constexpr int teeth = 8;
  constexpr double outer = 9.6, inner = 7.4;
  // Eight teeth give a step of 45 degrees; the first tooth is centred at -90 degrees, straight up
  // since y grows downward.
  constexpr double step = 2 * std::numbers::pi / teeth;
  QPainterPath outline;
  for (int i = 0; i < teeth; ++i) {
    const double a = i * step - std::numbers::pi / 2;
    // A tooth: flat top over a quarter of the step, sloped flanks.
    const QPointF points[] = {polar(c, inner, a - step * 0.36), polar(c, outer, a - step * 0.17),
                              polar(c, outer, a + step * 0.17), polar(c, inner, a + step * 0.36)};
    // Each later tooth joins the previous one with a straight line across the inner radius, and
    // closeSubpath joins the last tooth back to the first.
    if (i == 0) {
      outline.moveTo(points[0]);
    } else {
      outline.lineTo(points[0]);
    }
    for (int k = 1; k < 4; ++k) outline.lineTo(points[k]);
  }
  outline.closeSubpath();
  p.drawPath(outline);
  p.drawEllipse(c, 3.1, 3.1);
}

void keyboard(QPainter& p) {
  p.drawRoundedRect(QRectF(2, 5.5, 20, 13.5), 2.4, 2.4);
  // Two rows of keys as dots, then the space bar.
  p.save();
  p.setPen(QPen(p.pen().color(), 2.1, Qt::SolidLine, Qt::RoundCap));
  for (int row = 0; row < 2; ++row) {
    // Four keys per row, 3.67 apart: x runs from 6.5 to about 17.5, on rows at y 9.2 and 12.3.
    for (int key = 0; key < 4; ++key) p.drawPoint(QPointF(6.5 + key * 3.67, 9.2 + row * 3.1));
  }
  p.restore();
  p.drawLine(QPointF(8.5, 15.6), QPointF(15.5, 15.6));
}

void globe(QPainter& p) {
  const QPointF c(12, 12);
  p.drawEllipse(c, 9.5, 9.5);
  p.drawEllipse(c, 4.2, 9.5);
  p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
  // The two parallels, following the sphere's curve.
  QPainterPath parallels;
  parallels.moveTo(4.2, 7);
  parallels.quadTo(12, 9.4, 19.8, 7);
  parallels.moveTo(4.2, 17);
  parallels.quadTo(12, 14.6, 19.8, 17);
  p.drawPath(parallels);
}

void terminal(QPainter& p) {
  p.drawRoundedRect(QRectF(2.5, 4, 19, 16), 2.8, 2.8);
  p.drawPolyline(QPolygonF({QPointF(6.5, 9), QPointF(9.5, 12), QPointF(6.5, 15)}));
  p.drawLine(QPointF(11.5, 15.2), QPointF(16.5, 15.2));
}

void lockShield(QPainter& p) {
  QPainterPath shield;
  shield.moveTo(12, 2.5);
  shield.cubicTo(14.8, 4.4, 17.6, 5.2, 20, 5.3);
  shield.cubicTo(20.2, 13.2, 17.4, 18.6, 12, 21.5);
  shield.cubicTo(6.6, 18.6, 3.8, 13.2, 4, 5.3);
  shield.cubicTo(6.4, 5.2, 9.2, 4.4, 12, 2.5);
  shield.closeSubpath();
  p.drawPath(shield);
  // The lock: a shackle over a filled body.
  p.drawArc(QRectF(9.9, 8.2, 4.2, 5.2), 0, 180 * 16);
  p.drawLine(QPointF(9.9, 10.8), QPointF(9.9, 11.8));
  p.drawLine(QPointF(14.1, 10.8), QPointF(14.1, 11.8));
  p.save();
  p.setBrush(p.pen().color());
  p.setPen(Qt::NoPen);
  // The legs reach 11.8, below the body's top at 11.4, so the shackle meets the filled body
  // without a gap.
  p.drawRoundedRect(QRectF(8.6, 11.4, 6.8, 5), 1.1, 1.1);
  p.restore();
}

void infoCircle(QPainter& p) {
  const QPointF c(12, 12);
  p.drawEllipse(c, 9.5, 9.5);
  p.drawLine(QPointF(12, 10.8), QPointF(12, 16.6));
  p.drawLine(QPointF(10.6, 10.8), QPointF(12, 10.8));
  p.drawLine(QPointF(10.4, 16.6), QPointF(13.6, 16.6));
  p.save();
  p.setBrush(p.pen().color());
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(12, 7.6), 1.25, 1.25);
  p.restore();
}

}  // namespace

void SettingsSymbol::paint(QPainter& painter, SettingsTab tab, const QRectF& box, const QColor& ink) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The drawing stays square: a 40 × 20 box gives side 20, centred on the box's centre.
  const double side = std::min(box.width(), box.height());
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / kGrid, side / kGrid);
  painter.setPen(QPen(ink, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (tab) {
    case SettingsTab::general: gear(painter); break;
    case SettingsTab::sequences: keyboard(painter); break;
    case SettingsTab::global: globe(painter); break;
    case SettingsTab::terminal: terminal(painter); break;
    case SettingsTab::permissions: lockShield(painter); break;
    case SettingsTab::about: infoCircle(painter); break;
  }
  painter.restore();
}

}  // namespace tavelin::app
