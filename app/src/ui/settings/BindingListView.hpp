#pragma once

#include <QListView>

#include "ui/AccessibleItems.hpp"

namespace tavelin::app {

// The rows of a binding list as a screen reader meets them: list items named
// by their keys, description and summary, selected as the owner's model
// selects, focused where the keyboard is, and showing only while the list is
// on screen and the row is scrolled into it (Qt's own list reports every row
// of a list on a hidden tab as showing, and knows nothing of a selection kept
// by the model).
class BindingListView final : public QListView, public AccessibleItems {
 public:
  explicit BindingListView(QWidget* parent = nullptr);

  int accessibleItemCount() const override;
  QAccessible::Role accessibleItemRole(int) const override { return QAccessible::ListItem; }
  QString accessibleItemName(int index) const override;
  bool accessibleItemSelected(int index) const override;
  bool accessibleItemsSelectable() const override { return true; }
  bool accessibleItemFocused(int index) const override;
  QRect accessibleItemRect(int index) const override;
  // Picks the row, as a click does.
  void pressAccessibleItem(int index) override;
};

}  // namespace tavelin::app
