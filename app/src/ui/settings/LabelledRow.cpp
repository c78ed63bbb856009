#include "ui/settings/LabelledRow.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

LabelledRow::LabelledRow(const QString& label, QWidget* content, Alignment alignment, QWidget* named, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), content_(content) {
  if (!named) named = content->focusProxy() ? content->focusProxy() : content;
  // A switch carries its own words and is read by them; the row's label
  // then only describes it.
  if (const auto* toggle = qobject_cast<QAbstractButton*>(named); toggle && toggle->isCheckable() && !toggle->text().isEmpty()) {
    named->setAccessibleDescription(label);
  } else {
    named->setAccessibleName(label);
  }
  label_->setBuddy(named);
  label_->setFont(House::system(11));
  label_->setTextFormat(Qt::PlainText);
  label_->setFixedWidth(kLabelWidth);
  label_->setAlignment(Qt::AlignRight | (alignment == Alignment::top ? Qt::AlignTop : Qt::AlignVCenter));
  HouseInk::follow(*label_, &House::Surface::dim);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // Measured to the control's visible edge: a field that keeps room for its
  // focus ring starts that much closer.
  row->setSpacing(kSpacing - HouseStyle::ringRoomOf(named));
  const Qt::Alignment vertical = alignment == Alignment::top ? Qt::AlignTop : Qt::AlignVCenter;
  row->addWidget(label_, 0, vertical);
  // A control that expands and has no width of its own (a description
  // field) takes the rest of the row; any other keeps its size at the start
  // of the row and space follows it.
  const bool grows = (content_->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) &&
                     content_->maximumWidth() == QWIDGETSIZE_MAX;
  if (grows) {
    row->addWidget(content_, 1, vertical);
  } else {
    row->addWidget(content_, 0, vertical | Qt::AlignLeft);
    row->addStretch(1);
  }
}

}  // namespace tavelin::app
