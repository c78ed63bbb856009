/*
 * A row that is a button, whole or not at all: a fixed-width dim key, a value widget and an
 * optional trailing widget laid out in a row. `pressable` decides the rest: a pressable row takes
 * tab focus, shows a hand cursor and paints a hover fill and a keyboard-focus ring; a display row
 * gets the Row role, no focus, never accepts a press, and paints nothing itself.
 */
#include "ui/FactRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseInk.hpp"

namespace tavelin::app {

FactRow::FactRow(const QString& key, QWidget* value, QWidget* trailing, bool pressable, QWidget* parent)
    : QAbstractButton(parent), key_(new QLabel(key, this)), value_(value), pressable_(pressable) {
  // A display, not a control: its children are what assistive technology
  // reads. Set before anything announces a change, which would fix the kind.
  if (!pressable_) HouseAccessibility::setRole(*this, QAccessible::Row);
  // The key is also the button's own text.
  setText(key);
  key_->setFont(House::system(11));
  key_->setFixedWidth(kKeyWidth);
  key_->setBuddy(value_);
  HouseInk::follow(*key_, &House::Surface::dim);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);
  row->addWidget(key_, 0, Qt::AlignVCenter);
  row->addWidget(value_, 1, Qt::AlignVCenter);
  // The trailing widget takes no stretch, so it stays at its own size at the right.
  if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
  if (pressable_) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a click presses the row without giving it focus.
    setFocusPolicy(Qt::TabFocus);
  } else {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(key);
  }
}

// False everywhere for a display row, so a mouse press on it never becomes a press of the button.
bool FactRow::hitButton(const QPoint& position) const { return pressable_ && rect().contains(position); }

void FactRow::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // Repainted on entry and exit, because the hover fill depends on `underMouse()`.
  update();
}

void FactRow::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

void FactRow::paintEvent(QPaintEvent*) {
  // A display row draws no background; what is behind it shows through.
  if (!pressable_) return;
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (underMouse() || isDown()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.hover);
    // Inset 3 across and 2 down, so rows stacked together show gaps between their fills.
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 2, -3, -2), 6, 6);
  }
  // A ring only for focus that came from the keyboard.
  if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
    painter.setPen(QPen(s.amberText, 2));
    painter.setBrush(Qt::NoBrush);
    // Same inset and radius as the hover fill, so the ring outlines exactly that shape.
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 2, -3, -2), 6, 6);
  }
}

}  // namespace tavelin::app
