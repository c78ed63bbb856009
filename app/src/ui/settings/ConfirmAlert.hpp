#pragma once

#include <QMessageBox>
#include <functional>

namespace tavelin::app {

// A confirmation before something that cannot be undone: the question, an
// optional explanation, the destructive button (with the destructive role)
// and "Cancel". Cancel is the default and the Escape button, so neither
// Return nor Escape destroys anything. Window-modal over its parent; it
// deletes itself once answered.
class ConfirmAlert final : public QMessageBox {
 public:
  struct Question {
    QString title;
    QString message;  // empty: none
    QString destructive;
  };

  // `confirmed` runs when the destructive button is pressed; `dismissed` on
  // any other way out.
  ConfirmAlert(QWidget* parent, const Question& question, std::function<void()> confirmed,
               std::function<void()> dismissed = {});

  QPushButton& destructiveButton() const { return *destructive_; }
  QPushButton& cancelButton() const { return *cancel_; }

  static constexpr int kMark = 40;
  static constexpr int kMeasure = 300;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The application's mark stands for who asks, in the appearance in force.
  void paintMark();

  QPushButton* destructive_;
  QPushButton* cancel_;
};

}  // namespace tavelin::app
