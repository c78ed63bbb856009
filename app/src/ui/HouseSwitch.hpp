#pragma once

#include <QAbstractButton>

#include "ui/HouseStyle.hpp"

class QPainter;

namespace tavelin::app {

struct House;

// An on/off switch in the house look: a small pill, amber with the knob at
// the right when on, a hairline track with the knob at the left when off,
// then its text in system 11. A real checkable button, named by its text.
class HouseSwitch final : public QAbstractButton {
 public:
  explicit HouseSwitch(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Draws the pill alone in `box`; rows that paint their own use it.
  static void paint(QPainter& painter, const QRectF& box, bool on, const QPalette& palette);

  static constexpr QSize kSize{26, 15};
  static constexpr int kGap = 8;
  // Room around the pill for the focus ring, 2 outside it and 2 wide.
  static constexpr int kRingRoom = HouseStyle::kRingRoom;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavelin::app
