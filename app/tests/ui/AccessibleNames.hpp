#pragma once

#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

namespace tavelin::app::testing {

// The class names of the controls in `root` that the keyboard can reach but a
// screen reader would announce without a name: a view passes when this is
// empty. A control that hands its focus to another is judged by that one.
inline std::vector<std::string> unnamedReachableControls(const QWidget& root) {
  std::vector<std::string> unnamed;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() || widget->focusProxy()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr || accessible->text(QAccessible::Name).isEmpty()) {
      unnamed.emplace_back(widget->metaObject()->className());
    }
  }
  return unnamed;
}

}  // namespace tavelin::app::testing
