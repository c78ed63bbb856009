/*
 * A selectable plain-text label that stores the path to show and displays it cut from the left to
 * its current width, again on each resize and each new path.
 */
#include "ui/PathLabel.hpp"

#include <QFontMetrics>

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"

namespace tavelin::app {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
  setFont(House::mono(11));
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setTextFormat(Qt::PlainText);
  // An ignored horizontal policy lets the layout shrink the label below sizeHint; the elision in
  // fit covers the rest.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  HouseInk::follow(*this, &House::Surface::text);
}

void PathLabel::setPath(const QString& shown, const QString& full) {
  shown_ = shown;
  setToolTip(full);
  setAccessibleName(full);
  fit();
  updateGeometry();
}

QSize PathLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(shown_) + 2, metrics.height()};
}

QSize PathLabel::minimumSizeHint() const { return {40, QFontMetrics(font()).height()}; }

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

void PathLabel::fit() {
  // The 2 pixels kept free match the 2 added in sizeHint; the text is set only when it changes.
  const QString elided = QFontMetrics(font()).elidedText(shown_, Qt::ElideLeft, std::max(0, width() - 2));
  if (elided != text()) setText(elided);
}

}  // namespace tavelin::app
