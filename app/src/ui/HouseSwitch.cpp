#include "ui/HouseSwitch.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "ui/House.hpp"

namespace tavelin::app {

HouseSwitch::HouseSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setCheckable(true);
  setFont(House::system(11));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

QSize HouseSwitch::sizeHint() const {
  const QFontMetrics metrics(font());
  return {kSize.width() + kGap + metrics.horizontalAdvance(text()) + 2, std::max(kSize.height(), metrics.height()) + 2};
}

void HouseSwitch::paint(QPainter& painter, const QRectF& box, bool on, const QPalette& palette) {
  const House::Surface s = House::surface(palette);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = box.height() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? House::amber500() : s.line);
  painter.drawRoundedRect(box, radius, radius);
  const double knob = box.height() - 3;
  const double x = on ? box.right() - 1.5 - knob : box.left() + 1.5;
  painter.setBrush(QColor(0xFF, 0xFD, 0xFA));
  painter.setPen(QPen(s.line, 0.5));
  painter.drawEllipse(QRectF(x, box.top() + 1.5, knob, knob));
  painter.restore();
}

void HouseSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF box(1, (height() - kSize.height()) / 2.0, kSize.width(), kSize.height());
  paint(painter, box, isChecked(), palette());
  if (hasFocus()) {
    // The keyboard's place: an amber ring around the pill.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(House::amber500(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), box.height() / 2 + 1, box.height() / 2 + 1);
  }
  painter.setPen(House::surface(palette()).text);
  painter.setFont(font());
  painter.drawText(rect().adjusted(kSize.width() + kGap + 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tavelin::app
