/*
 * Builds a row of checkable push buttons, one per option and in the same order, so segments_[i]
 * belongs to options_[i]. A click or an arrow key goes through choose, which first updates checked
 * state and focus policy through setSelection and then reports the value. setSelection on its own
 * updates the view without reporting anything. The widget filters its buttons' key presses and
 * paints one card behind them.
 */
#include "ui/HouseSegmented.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

HouseSegmented::HouseSegmented(std::vector<Option> options, int selection, std::function<void(int)> choose,
                               QWidget* parent)
    : QWidget(parent), options_(std::move(options)), choose_(std::move(choose)), selection_(selection) {
  // Before anything that announces a change, which would fix the element's kind.
  HouseAccessibility::setRole(*this, QAccessible::Grouping);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  for (const Option& option : options_) {
    // Made without a parent or text and given its role first: an announced
    // change would fix the element's kind before it.
    auto* button = new QPushButton;
    HouseAccessibility::setRole(*button, QAccessible::RadioButton);
    button->setText(option.label);
    HouseStyle::setLook(*button, HouseStyle::Look::segment);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->installEventFilter(this);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The index is captured as the count before push_back, which is this button's position; with
    // this as context, the connection ends when the widget is destroyed.
    QObject::connect(button, &QPushButton::clicked, this, [this, index = segments_.size()] { this->choose(index); });
    row->addWidget(button, 1);
    segments_.push_back(button);
  }
  setSelection(selection);
}

void HouseSegmented::setSelection(int value) {
  selection_ = value;
  // If no option holds the value, every segment is left unchecked, and the first segment keeps the
  // Tab stop so the group can still be reached.
  const bool anyChosen = segment(value) != nullptr;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const bool chosen = options_[i].value == value;
    segments_[i]->setChecked(chosen);
    // Tab stops at the chosen segment only (at the first while none is).
    segments_[i]->setFocusPolicy(chosen || (!anyChosen && i == 0) ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void HouseSegmented::choose(std::size_t index) {
  const int value = options_[index].value;
  setSelection(value);
  // Runs after setSelection, so the callback already sees the segment checked.
  if (choose_) choose_(value);
}

bool HouseSegmented::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto found = std::ranges::find(segments_, watched);
  if (found == segments_.end()) return QWidget::eventFilter(watched, event);
  const auto* press = static_cast<QKeyEvent*>(event);
  // A key with any modifier other than the keypad one passes through unhandled; for example,
  // Shift+Left is not taken.
  if (press->modifiers() & ~Qt::KeypadModifier) return false;
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  int step = 0;
  switch (press->key()) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_Left: step = rightToLeft ? 1 : -1; break;
    case Qt::Key_Right: step = rightToLeft ? -1 : 1; break;
    default: return false;
  }
  // Along the row, stopping at its ends, choosing as the focus moves.
  const auto at = static_cast<int>(found - segments_.begin()) + step;
  if (at >= 0 && at < static_cast<int>(segments_.size())) {
    const auto index = static_cast<std::size_t>(at);
    choose(index);
    segments_[index]->setFocus(Qt::TabFocusReason);
  }
  return true;
}

QPushButton* HouseSegmented::segment(int value) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].value == value) return segments_[i];
  }
  return nullptr;
}

void HouseSegmented::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  House::paintCard(painter, rect(), 8, House::surface(palette()));
}

}  // namespace tavelin::app
