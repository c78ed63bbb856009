#include "ui/settings/ConfirmAlert.hpp"

#include <QPushButton>

#include "ui/HouseSurface.hpp"

namespace tavelin::app {
namespace texts {
constexpr const char* cancel = "Cancel";
}  // namespace texts

ConfirmAlert::ConfirmAlert(QWidget* parent, const Question& question, std::function<void()> confirmed,
                           std::function<void()> dismissed)
    : QMessageBox(parent) {
  houseSurface(*this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setIcon(QMessageBox::Warning);
  setWindowTitle(question.title);
  // The title bar may not show the title; the alert's heading always does.
  setText(question.title);
  if (!question.message.isEmpty()) setInformativeText(question.message);
  destructive_ = addButton(question.destructive, QMessageBox::DestructiveRole);
  cancel_ = addButton(QString::fromUtf8(texts::cancel), QMessageBox::RejectRole);
  setDefaultButton(cancel_);
  setEscapeButton(cancel_);
  QObject::connect(this, &QMessageBox::finished, this,
                   [this, confirmed = std::move(confirmed), dismissed = std::move(dismissed)] {
                     if (clickedButton() == destructive_) {
                       if (confirmed) confirmed();
                     } else if (dismissed) {
                       dismissed();
                     }
                   });
}

}  // namespace tavelin::app
