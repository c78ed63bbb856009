#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace tavelin::app {

// A custom-painted control that is read as a field: a name from its label,
// and this text as its value (read-only to assistive technology).
class AccessibleValue {
 public:
  virtual ~AccessibleValue() = default;
  virtual QString accessibleValue() const = 0;
};

// Accessibility for the house's controls, decided here once:
// - a widget given a role is presented with that role and its accessible
//   name (a button's text when it has none), says whether it is checked when
//   it can be, and a button offers its press as an action;
// - one that implements AccessibleItems presents its items as children;
// - one that implements AccessibleValue is read as a read-only field;
// - a picker is named by its label (its accessible name), its choice being
//   its value, not its name.
struct HouseAccessibility {
  // Idempotent; every custom-painted widget calls it when made.
  static void install();
  static void setRole(QWidget& widget, QAccessible::Role role);
  // Tells assistive technology that the items or their names changed.
  static void itemsChanged(QWidget& widget);
};

}  // namespace tavelin::app
