/*
 * Draws an on/off switch as a pill with a sliding knob, followed by its text. The static paint
 * draws the pill alone. paintEvent places the pill kRingRoom from the left and centred vertically,
 * adds the focus ring when HouseStyle::showsFocus allows it, then draws the text after kGap.
 * sizeHint reserves the same ring room, pill, gap and text.
 */
#include "ui/HouseSwitch.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

HouseSwitch::HouseSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  // Read as what it is, a check box named by its text; set before anything
  // that announces a change, which would fix the element's kind.
  HouseAccessibility::setRole(*this, QAccessible::CheckBox);
  setText(text);
  setCheckable(true);
  setFont(House::system(11));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  HouseStyle::setRingRoom(*this);
}

QSize HouseSwitch::sizeHint() const {
  const QFontMetrics metrics(font());
  // With the 26×15 pill and a ring room of 4, the width is 4 + 26 + 8 + the text's advance + 2,
  // and the height is the larger of 15 + 8 = 23 and the font height plus 2.
  return {kRingRoom + kSize.width() + kGap + metrics.horizontalAdvance(text()) + 2,
          std::max(kSize.height() + 2 * kRingRoom, metrics.height() + 2)};
}

void HouseSwitch::paint(QPainter& painter, const QRectF& box, bool on, const QPalette& palette) {
  const House::Surface s = House::surface(palette);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = box.height() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? House::amber500() : s.line);
  painter.drawRoundedRect(box, radius, radius);
  // The knob is 3 less than the track's height and sits 1.5 in from an edge, so a 15-high pill
  // gets a 12 circle, 1.5 from the left when off or from the right when on.
  const double knob = box.height() - 3;
  const double x = on ? box.right() - 1.5 - knob : box.left() + 1.5;
  painter.setBrush(QColor(0xFF, 0xFD, 0xFA));
  painter.setPen(QPen(s.line, 0.5));
  painter.drawEllipse(QRectF(x, box.top() + 1.5, knob, knob));
  painter.restore();
}

void HouseSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF box(kRingRoom, (height() - kSize.height()) / 2.0, kSize.width(), kSize.height());
  paint(painter, box, isChecked(), palette());
  const House::Surface s = House::surface(palette());
  if (HouseStyle::showsFocus(*this)) {
    // The ring is grown 2 on every side and its radius 2 beyond the pill's, so it runs parallel to
    // the pill inside the kRingRoom kept around it.
    HouseStyle::paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), box.height() / 2 + 2, s.focus());
  }
  painter.setPen(s.text);
  painter.setFont(font());
  painter.drawText(rect().adjusted(kRingRoom + kSize.width() + kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tavelin::app
