/*
 * Styles a small, dim, wrapping plain-text label, indented to sit under a labelled row's control.
 */
#include "ui/settings/Hint.hpp"

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"
#include "ui/settings/LabelledRow.hpp"

namespace tavelin::app {

// 92 + 12 = 104; changing either side without the indent fails the build.
static_assert(Hint::kIndent == LabelledRow::kLabelWidth + LabelledRow::kSpacing);

Hint::Hint(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setFont(House::system(11));
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setContentsMargins(kIndent, 0, 0, 0);
  HouseInk::follow(*this, &House::Surface::dim);
}

}  // namespace tavelin::app
