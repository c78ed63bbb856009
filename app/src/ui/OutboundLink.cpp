/*
 * Sizes and paints a link whose title is followed by a small up-and-right arrow, and wires a click
 * to the open callback with the stored address. The size hint and the paint event lay out the same
 * row: ring room, the title's advance, the gap, then the arrow box.
 */
#include "ui/OutboundLink.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"

namespace tavelin::app {
namespace {

constexpr int kArrow = 8;
constexpr int kGap = 4;

}  // namespace

OutboundLink::OutboundLink(const QString& title, std::string url, std::function<void(const std::string&)> openURL,
                           QWidget* parent)
    : LinkButton(parent), url_(std::move(url)) {
  // Before anything that announces a change, which would fix the element's kind.
  HouseAccessibility::setRole(*this, QAccessible::Link);
  setText(title);
  setFont(House::system(11));
  setToolTip(QString::fromStdString(url_));
  setAccessibleName(title);
  // The callback is moved into the lambda; if it is empty, a click does nothing.
  QObject::connect(this, &QAbstractButton::clicked, this, [this, openURL = std::move(openURL)] {
    if (openURL) openURL(url_);
  });
}

QSize OutboundLink::sizeHint() const {
  const QFontMetrics metrics(font());
  // Width is the title's advance, kGap, the arrow box plus 2, and kRingRoom on each side; height
  // is one line plus kRingRoom above and below.
  return {metrics.horizontalAdvance(text()) + kGap + kArrow + 2 + 2 * kRingRoom, metrics.height() + 2 * kRingRoom};
}

void OutboundLink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintFocus(painter, 4);
  const QColor colour = ink();
  painter.setPen(colour);
  painter.setFont(font());
  const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
  painter.drawText(QRect(kRingRoom, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  // The arrow up and to the right, in a semibold stroke.
  const QRectF box(kRingRoom + textWidth + kGap, (height() - kArrow) / 2.0, kArrow, kArrow);
  painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The shaft runs corner to corner, inset 1 pixel, and the polyline adds a head 5 pixels left of
  // and below that corner.
  painter.drawLine(box.bottomLeft() + QPointF(1, -1), box.topRight() + QPointF(-1, 1));
  const QPointF corner = box.topRight() + QPointF(-1, 1);
  painter.drawPolyline(QPolygonF({corner + QPointF(-5, 0), corner, corner + QPointF(0, 5)}));
}

}  // namespace tavelin::app
