/*
 * Makes a label whose painted text is capitalised while its accessible name keeps the text as
 * given.
 */
#include "ui/Eyebrow.hpp"

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"

namespace tavelin::app {

Eyebrow::Eyebrow(const QString& text, QWidget* parent) : QLabel(text.toUpper(), parent) {
  QFont font = House::mono(10, QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  setFont(font);
  setAccessibleName(text);
  HouseInk::follow(*this, &House::Surface::amberText);
}

}  // namespace tavelin::app
