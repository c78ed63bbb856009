/*
 * Lays out the binding count and three buttons in one row, the count leading and the buttons at
 * the trailing edge after a stretch, and forwards each button's click to its action. `setState` is
 * the later update: it sets the count and enables or disables Delete and Edit together; Add stays
 * enabled.
 */
#include "ui/settings/BindingToolbar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseInk.hpp"

namespace tavelin::app {

BindingToolbar::BindingToolbar(Titles titles, Actions actions, QWidget* parent)
    : QWidget(parent),
      count_(new QLabel),
      delete_(new QPushButton(titles.remove)),
      edit_(new QPushButton(titles.edit)),
      add_(new QPushButton(titles.add)) {
  count_->setFont(House::mono(11));
  // Plain text, so the count is shown exactly as given.
  count_->setTextFormat(Qt::PlainText);
  HouseInk::follow(*count_, &House::Surface::dim);
  HouseSecondaryButtonStyle::apply(*delete_);
  HouseSecondaryButtonStyle::apply(*edit_);
  HousePrimaryButtonStyle::apply(*add_);
  // Each action is copied into its lambda, and `this` as the context ends the connection with the
  // toolbar.
  QObject::connect(delete_, &QPushButton::clicked, this, [remove = actions.remove] { remove(); });
  QObject::connect(edit_, &QPushButton::clicked, this, [edit = actions.edit] { edit(); });
  QObject::connect(add_, &QPushButton::clicked, this, [add = actions.add] { add(); });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(count_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  row->addWidget(delete_);
  row->addWidget(edit_);
  row->addWidget(add_);
}

void BindingToolbar::setState(const QString& count, bool canEditOrDelete) {
  count_->setText(count);
  delete_->setEnabled(canEditOrDelete);
  edit_->setEnabled(canEditOrDelete);
}

}  // namespace tavelin::app
