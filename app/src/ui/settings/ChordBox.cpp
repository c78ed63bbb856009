#include "ui/settings/ChordBox.hpp"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

ChordBox::ChordBox(QWidget* parent) : QAbstractButton(parent) {
  setFont(House::mono(12));
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  HouseStyle::setRingRoom(*this);
}

void ChordBox::display(const QString& text, bool isSet, bool recording) {
  if (text == this->text() && isSet == isSet_ && recording == recording_) return;
  isSet_ = isSet;
  recording_ = recording;
  setText(text);
  setAccessibleDescription(text);
  updateGeometry();
  update();
}

QSize ChordBox::sizeHint() const {
  const QFontMetrics metrics(font());
  const int width = std::max(kMinimumWidth, metrics.horizontalAdvance(text()) + 2 * kPaddingX);
  return {width + 2 * kRingRoom, metrics.height() + 2 * kPaddingY + 2 * kRingRoom};
}

void ChordBox::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
  // The edge is drawn inside the box's outline.
  painter.setPen(QPen(recording_ ? House::amber300() : s.line, 1));
  painter.setBrush(recording_ ? s.raised : s.card);
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  // The ring says "listening"; focus reached with the keyboard shows the
  // same ring, as the house's fields and buttons do.
  if (recording_ || (keyboardFocus_ && hasFocus())) {
    painter.setPen(QPen(s.amberText, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 10, 10);
  }
  painter.setPen(isSet_ ? s.text : s.dim);
  painter.setFont(font());
  painter.drawText(box.adjusted(kPaddingX, 0, -kPaddingX, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tavelin::app

namespace tavelin::app {

void ChordBox::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                   event->reason() == Qt::ShortcutFocusReason;
  QAbstractButton::focusInEvent(event);
  update();
}

void ChordBox::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
  update();
}

}  // namespace tavelin::app
