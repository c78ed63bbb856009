#include "ui/settings/SheetButtons.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

#include "ui/HouseButtonStyles.hpp"

namespace tavelin::app {
namespace {
// The view's own words.
namespace texts {
constexpr const char* cancel = "Cancel";
}  // namespace texts
}  // namespace

SheetButtons::SheetButtons(const QString& saveTitle, std::function<void()> cancel, std::function<void()> save,
                           QWidget* parent)
    : QWidget(parent), cancel_(new QPushButton(QString::fromUtf8(texts::cancel), this)), save_(new QPushButton(saveTitle, this)) {
  HouseSecondaryButtonStyle::apply(*cancel_);
  HousePrimaryButtonStyle::apply(*save_);
  // A focused push button (auto-default, as in any dialog here) takes Return
  // itself; the sheet makes Save its default once the buttons are in it.

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(cancel_);
  row->addStretch(1);
  row->addWidget(save_);

  QObject::connect(cancel_, &QPushButton::clicked, this, [cancel = std::move(cancel)] {
    if (cancel) cancel();
  });
  QObject::connect(save_, &QPushButton::clicked, this, [save = std::move(save)] {
    if (save) save();
  });

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, cancel_, &QPushButton::click);
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), this);
    // Always claimed, so a disabled Save swallows Return rather than letting
    // it fall to another button. A focused push button takes Return itself,
    // as buttons do on this desktop: Return on Cancel cancels.
    QObject::connect(enter, &QShortcut::activated, this, [this] {
      auto* focused = qobject_cast<QPushButton*>(window()->focusWidget());
      if (focused && focused != save_ && focused->isEnabled()) {
        focused->click();
      } else if (save_->isEnabled()) {
        save_->click();
      }
    });
  }
}

void SheetButtons::setCanSave(bool canSave) { save_->setEnabled(canSave); }

bool SheetButtons::canSave() const { return save_->isEnabled(); }

}  // namespace tavelin::app
