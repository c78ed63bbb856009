/*
 * Shows a line edit in house mono and keeps its text and placeholder inks matched to the house
 * surface of its palette, reapplying them whenever the palette changes; text changes are passed
 * out as std::string.
 */
#include "ui/HouseTextField.hpp"

#include <QEvent>

#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"

namespace tavelin::app {

HouseTextField::HouseTextField(const QString& prompt, QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(prompt);
  // Named by its prompt until the row it sits in names it.
  setAccessibleName(prompt);
  setFont(House::mono(12));
  HouseStyle::setRingRoom(*this);
  followAppearance();
}

void HouseTextField::onTextChange(std::function<void(const std::string&)> changed) {
  QObject::connect(this, &QLineEdit::textChanged, this,
                   [changed = std::move(changed)](const QString& text) { changed(text.toStdString()); });
}

void HouseTextField::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) followAppearance();
}

void HouseTextField::followAppearance() {
  const House::Surface s = House::surface(palette());
  // The setPalette below sends a PaletteChange back through changeEvent; this check finds the inks
  // already set and ends that second round here.
  if (palette().color(QPalette::Text) == s.text && palette().color(QPalette::PlaceholderText) == s.dim) return;
  QPalette inks = palette();
  // Only the Active and Inactive groups are set, so the Disabled group keeps its own inks.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    inks.setColor(group, QPalette::Text, s.text);
    inks.setColor(group, QPalette::PlaceholderText, s.dim);
  }
  setPalette(inks);
}

}  // namespace tavelin::app
