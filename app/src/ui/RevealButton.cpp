/*
 * Paints a circled right arrow on a button that calls the given reveal callback when clicked; the
 * tooltip and the accessible name share one static string.
 */
#include "ui/RevealButton.hpp"

#include <QPainter>

namespace tavelin::app {
namespace {

const QString& help() {
  static const QString text = QStringLiteral("Show in Folder");
  return text;
}

}  // namespace

RevealButton::RevealButton(std::function<void()> reveal, QWidget* parent) : LinkButton(parent) {
  // The size is fixed at sizeHint: 16 pixels plus ring room on each side.
  setFixedSize(sizeHint());
  setToolTip(help());
  setAccessibleName(help());
  QObject::connect(this, &QAbstractButton::clicked, this, [reveal = std::move(reveal)] {
    if (reveal) reveal();
  });
}

void RevealButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintFocus(painter, height() / 2.0);
  // The 1.5 inset keeps the 1.3-wide stroke inside the content rectangle.
  const QRectF box = QRectF(content()).adjusted(1.5, 1.5, -1.5, -1.5);
  painter.setPen(QPen(ink(), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawEllipse(box);
  const QPointF c = box.center();
  painter.drawLine(QPointF(c.x() - 3.2, c.y()), QPointF(c.x() + 3, c.y()));
  painter.drawPolyline(QPolygonF({QPointF(c.x(), c.y() - 3), QPointF(c.x() + 3, c.y()), QPointF(c.x(), c.y() + 3)}));
}

}  // namespace tavelin::app
