#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

namespace tavelin::app {

// A custom-painted widget whose parts a screen reader should reach one by
// one (the rows of a list, the options of a switch): the widget says how
// many there are, and each one's role, name and place.
class AccessibleItems {
 public:
  virtual ~AccessibleItems() = default;
  virtual int accessibleItemCount() const = 0;
  virtual QAccessible::Role accessibleItemRole(int index) const = 0;
  virtual QString accessibleItemName(int index) const = 0;
  virtual QString accessibleItemDescription(int) const { return {}; }
  // For items that are one of several choices: whether this one is chosen.
  virtual bool accessibleItemChecked(int) const { return false; }
  // For page tabs: whether this one is the page shown; for list items,
  // whether this one is selected.
  virtual bool accessibleItemSelected(int) const { return false; }
  // For list items: whether the user picks among them (they are selectable
  // and take the keyboard one by one), and whether this one has it.
  virtual bool accessibleItemsSelectable() const { return false; }
  virtual bool accessibleItemFocused(int) const { return false; }
  // In the widget's coordinates; an item outside the widget's rect is
  // reported as not showing.
  virtual QRect accessibleItemRect(int index) const = 0;
  // Presses a button-like item (or picks a page tab).
  virtual void pressAccessibleItem(int) {}
};

}  // namespace tavelin::app
