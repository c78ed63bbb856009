#pragma once

#include <QAccessible>

class QWidget;

namespace tavelin::app {

// Accessibility for the house's custom-painted widgets: a widget given a
// role here is presented with that role and its accessible name, and one
// that implements AccessibleItems presents its items as children.
struct HouseAccessibility {
  // Idempotent; every custom-painted widget calls it when made.
  static void install();
  static void setRole(QWidget& widget, QAccessible::Role role);
  // Tells assistive technology that the items or their names changed.
  static void itemsChanged(QWidget& widget);
};

}  // namespace tavelin::app
