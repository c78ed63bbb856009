#pragma once

#include <QDialog>
#include <functional>

class QVBoxLayout;

namespace tavelin::app {

class Eyebrow;
class SheetButtons;

// An editor sheet: a window-modal dialog of a fixed size on the house
// canvas, with its eyebrow title on top, the editor's rows, and Cancel and
// Save at the foot. Cancel (the button, Escape, closing the window) closes it
// at once; Save only asks, and the owner closes the sheet with accept() once
// the change went through, so a refused one stays open with what was typed.
// Callbacks run inside the sheet's own button handling: an owner that
// disposes of the sheet there uses deleteLater().
class Sheet : public QDialog {
 public:
  // `title` heads the sheet; the title bar shows it too until the owner sets
  // a window title of its own.
  Sheet(QWidget* parent, QSize size, const QString& title, const QString& saveTitle);

  // Rows go here, between the title and the buttons.
  QVBoxLayout& body() const { return *body_; }
  SheetButtons& buttons() const { return *buttons_; }
  Eyebrow& title() const { return *title_; }
  void setCanSave(bool canSave);

  // Shows the sheet over its parent window without blocking.
  void present();

  std::function<void()> onCancel;
  std::function<void()> onSave;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

  static constexpr int kMargin = 20;
  static constexpr int kSpacing = 14;

 private:
  void putButtonsLast();

  Eyebrow* title_;
  QVBoxLayout* body_;
  SheetButtons* buttons_;
};

}  // namespace tavelin::app
