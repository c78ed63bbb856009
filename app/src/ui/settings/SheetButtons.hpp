#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace tavelin::app {

// The foot of an editor sheet: "Cancel" at the left, the save button at the
// right. Escape presses Cancel and Return presses Save, anywhere in the
// window except in a control that uses the key itself (a script box takes
// Return for a new line) and on a focused push button, which Return presses;
// Save is disabled, and Return on it does nothing, unless the editor can save.
class SheetButtons final : public QWidget {
 public:
  SheetButtons(const QString& saveTitle, std::function<void()> cancel, std::function<void()> save,
               QWidget* parent = nullptr);

  void setCanSave(bool canSave);
  bool canSave() const;

  QPushButton& cancelButton() const { return *cancel_; }
  QPushButton& saveButton() const { return *save_; }

 private:
  QPushButton* cancel_;
  QPushButton* save_;
};

}  // namespace tavelin::app
