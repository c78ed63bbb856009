#pragma once

#include <QAbstractButton>

#include "ui/HouseStyle.hpp"

class QPainter;

namespace tavelin::app {

// A small custom-drawn button that is dim and turns to the text colour under
// the pointer; faded while disabled. The brand links and the reveal button
// are drawn on it. Reached with Tab, it shows the house's focus ring in the
// room it keeps around itself, and Return, Enter or Space follows it.
class LinkButton : public QAbstractButton {
 public:
  explicit LinkButton(QWidget* parent = nullptr);

  static constexpr int kRingRoom = HouseStyle::kRingRoom;

 protected:
  // The ink of the appearance in force for the current state.
  QColor ink() const;
  // Where the link draws: inside the room kept for its ring.
  QRect content() const { return rect().adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom); }
  // The ring around the content, while the keyboard is on the link.
  void paintFocus(QPainter& painter, double radius) const;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavelin::app
