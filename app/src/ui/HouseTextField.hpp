#pragma once

#include <QLineEdit>

namespace tavelin::app {

// A single-line field in house mono 12 with its prompt shown dim while it is
// empty; raised, amber-edged and ringed while it has the focus. The ring is
// drawn outside the field, in room the field keeps for it.
class HouseTextField final : public QLineEdit {
 public:
  explicit HouseTextField(const QString& prompt, QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void followAppearance();
};

}  // namespace tavelin::app
