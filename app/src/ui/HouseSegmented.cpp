#include "ui/HouseSegmented.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

HouseSegmented::HouseSegmented(std::vector<Option> options, int selection, std::function<void(int)> choose,
                               QWidget* parent)
    : QWidget(parent), options_(std::move(options)), choose_(std::move(choose)), selection_(selection) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  for (const Option& option : options_) {
    auto* button = new QPushButton(option.label, this);
    HouseStyle::setLook(*button, HouseStyle::Look::segment);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, this, [this, value = option.value] {
      setSelection(value);
      if (choose_) choose_(value);
    });
    row->addWidget(button, 1);
    segments_.push_back(button);
  }
  setSelection(selection);
}

void HouseSegmented::setSelection(int value) {
  selection_ = value;
  for (std::size_t i = 0; i < options_.size(); ++i) segments_[i]->setChecked(options_[i].value == value);
}

QPushButton* HouseSegmented::segment(int value) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].value == value) return segments_[i];
  }
  return nullptr;
}

void HouseSegmented::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(s.line, 1));
  painter.setBrush(s.card);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace tavelin::app
