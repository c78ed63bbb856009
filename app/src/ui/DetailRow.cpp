/*
 * Builds a card-shaped row that pairs a dim key label with any value widget in a horizontal
 * layout. The constructor reparents the value into the layout and links the key to it, `valueText`
 * makes the usual mono value label, and `paintEvent` fills the whole rect as a rounded card.
 */
#include "ui/DetailRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"

namespace tavelin::app {

DetailRow::DetailRow(const QString& key, QWidget* value, QWidget* parent)
    : QWidget(parent), key_(new QLabel(key, this)), value_(value) {
  key_->setFont(House::system(11));
  key_->setFixedWidth(kKeyWidth);
  key_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The value is the key's buddy, so a mnemonic in the key moves focus to the value.
  key_->setBuddy(value_);
  HouseInk::follow(*key_, &House::Surface::dim);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 9, 12, 9);
  row->setSpacing(12);
  row->addWidget(key_, 0, Qt::AlignVCenter);
  // Stretch 1 gives the value all width left after the fixed key column.
  row->addWidget(value_, 1, Qt::AlignVCenter);
}

QLabel* DetailRow::valueText(const QString& text) {
  auto* label = new QLabel(text);
  label->setFont(House::mono(11));
  HouseInk::follow(*label, &House::Surface::text);
  return label;
}

void DetailRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(House::surface(palette()).card);
  // Edgeless card, radius 10, over the widget's full rect.
  painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

}  // namespace tavelin::app
