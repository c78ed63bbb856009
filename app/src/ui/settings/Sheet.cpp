#include "ui/settings/Sheet.hpp"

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
}

void Sheet::setCanSave(bool canSave) { buttons_->setCanSave(canSave); }

void Sheet::present() { open(); }

void Sheet::reject() {
  if (!isVisible()) return;
  QDialog::reject();
  if (onCancel) onCancel();
}

}  // namespace tavelin::app
