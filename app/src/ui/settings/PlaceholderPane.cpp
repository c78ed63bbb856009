/*
 * Builds a pane that shows only its title, centred in dim demi-bold 13 on the house canvas inside
 * margins of 20 at the sides and 16 above and below; the title also names the pane for screen
 * readers.
 */
#include "ui/settings/PlaceholderPane.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseSurface.hpp"

namespace tavelin::app {

PlaceholderPane::PlaceholderPane(const QString& title, QWidget* parent) : QWidget(parent) {
  houseSurface(*this);
  title_ = new QLabel(title);
  title_->setFont(House::system(13, QFont::DemiBold));
  title_->setTextFormat(Qt::PlainText);
  HouseInk::follow(*title_, &House::Surface::dim);
  setAccessibleName(title);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 16);
  column->addWidget(title_, 0, Qt::AlignCenter);
}

}  // namespace tavelin::app
