#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

namespace tavelin::app {

// A single-line field in house mono 12 with its prompt shown dim while it is
// empty; raised, amber-edged and ringed while it has the focus. The ring is
// drawn outside the field, in room the field keeps for it.
class HouseTextField final : public QLineEdit {
 public:
  explicit HouseTextField(const QString& prompt, QWidget* parent = nullptr);

  // Calls `changed` with every new text: typed, pasted, undone, or set whole
  // by assistive technology (voice control sets the text without a key press,
  // so following key presses alone would miss it). Setting the text the model
  // already holds calls back with that same text, which a model ignores.
  void onTextChange(std::function<void(const std::string&)> changed);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void followAppearance();
};

}  // namespace tavelin::app
