#include "ui/settings/Sheet.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Eyebrow.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/settings/SheetButtons.hpp"

namespace tavelin::app {

Sheet::Sheet(QWidget* parent, QSize size, const QString& title, const QString& saveTitle)
    : QDialog(parent), title_(new Eyebrow(title)) {
  houseSurface(*this);
  // A dialog of the window that opened it, as this desktop draws them: kept
  // over that window, blocking it alone, with a close button and nothing to
  // minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(title);
  setWindowModality(Qt::WindowModal);
  setFixedSize(size);
  setSizeGripEnabled(false);

  buttons_ = new SheetButtons(
      saveTitle, [this] { reject(); },
      [this] {
        if (onSave) onSave();
      });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(kSpacing);
  column->addWidget(title_);
  body_ = new QVBoxLayout;
  body_->setSpacing(kSpacing);
  column->addLayout(body_);
  column->addStretch(1);
  column->addWidget(buttons_);
  // Only now, inside the dialog: a default set before is not the dialog's.
  buttons_->saveButton().setDefault(true);
}

void Sheet::setCanSave(bool canSave) { buttons_->setCanSave(canSave); }

void Sheet::present() { open(); }

void Sheet::showEvent(QShowEvent* event) {
  putButtonsLast();
  QDialog::showEvent(event);
}

// The buttons are made before the rows an editor adds, so by birth they would
// come first to Tab and to a screen reader. A reader should meet the fields
// first and the buttons that act on them after, as the eye does.
void Sheet::putButtonsLast() {
  // Last among the children is last in the accessibility tree.
  buttons_->raise();
  QWidget* last = nullptr;
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    if (w != buttons_ && !buttons_->isAncestorOf(w)) last = w;
  }
  if (!last) return;
  QWidget::setTabOrder(last, &buttons_->cancelButton());
  QWidget::setTabOrder(&buttons_->cancelButton(), &buttons_->saveButton());
}

void Sheet::reject() {
  if (!isVisible()) return;
  QDialog::reject();
  if (onCancel) onCancel();
}

}  // namespace tavelin::app
