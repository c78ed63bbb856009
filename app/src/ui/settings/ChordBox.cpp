/*
 * Draws a chord field's box and tells assistive technology when its text changes. `display` is how
 * the owner sets the text, whether a chord is set and whether it is recording; it skips unchanged
 * calls, announces text changes and asks for new geometry, since `sizeHint` depends on the text.
 * `paintEvent` draws the card inset by the ring room, then an amber ring while recording or the
 * focus ring otherwise.
 */
#include "ui/settings/ChordBox.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

ChordBox::ChordBox(QWidget* parent) : QAbstractButton(parent) {
  // Before anything that announces a change, which would fix the element's kind.
  HouseAccessibility::setRole(*this, QAccessible::EditableText);
  setFont(House::mono(12));
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  HouseStyle::setRingRoom(*this);
}

void ChordBox::display(const QString& text, bool isSet, bool recording) {
  // Repeated state updates with the same values cause no announcement and no relayout.
  if (text == this->text() && isSet == isSet_ && recording == recording_) return;
  isSet_ = isSet;
  recording_ = recording;
  // The old text is kept because the update event carries both the old and the new text.
  const QString before = this->text();
  setText(text);
  if (QAccessible::isActive() && before != text) {
    QAccessibleTextUpdateEvent changed(this, 0, before, text);
    QAccessible::updateAccessibility(&changed);
  }
  updateGeometry();
  update();
}

QSize ChordBox::sizeHint() const {
  const QFontMetrics metrics(font());
  // With text 80 pixels wide, 80 + 20 = 100 is below the minimum, so the box is 120 wide before
  // the ring room on both sides.
  const int width = std::max(kMinimumWidth, metrics.horizontalAdvance(text()) + 2 * kPaddingX);
  return {width + 2 * kRingRoom, metrics.height() + 2 * kPaddingY + 2 * kRingRoom};
}

void ChordBox::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The box is inset so the ring drawn 2 outside it still falls inside the widget.
  const QRectF box = QRectF(rect()).adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
  House::paintCard(painter, box, 8, recording_ ? s.raised : s.card, recording_ ? House::amber300() : s.line);
  // Amber says "listening"; the house's focus ring, in ink, says only that
  // the keyboard is here.
  if (recording_) {
    // While recording, the amber ring takes the place of the focus ring.
    HouseStyle::paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), 10, s.amberText);
  } else if (HouseStyle::showsFocus(*this)) {
    HouseStyle::paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), 10, s.focus());
  }
  // A chord that is not set shows dim.
  painter.setPen(isSet_ ? s.text : s.dim);
  painter.setFont(font());
  painter.drawText(box.adjusted(kPaddingX, 0, -kPaddingX, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tavelin::app
