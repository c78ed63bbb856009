#pragma once

#include <QAbstractButton>

namespace tavelin::app {

// A small custom-drawn button that is dim and turns to the text colour under
// the pointer; faded while disabled. The brand links and the reveal button
// are drawn on it.
class LinkButton : public QAbstractButton {
 public:
  explicit LinkButton(QWidget* parent = nullptr);

 protected:
  // The ink of the appearance in force for the current state.
  QColor ink() const;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace tavelin::app
