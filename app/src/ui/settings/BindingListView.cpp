/*
 * Answers the screen reader's item queries from the view's model, so each row is a list item named
 * by its accessible text and selected as the model's selectedRole says. Every query answers empty,
 * zero or false while the view has no model.
 */
#include "ui/settings/BindingListView.hpp"

#include "ui/HouseAccessibility.hpp"
#include "ui/settings/BindingListModel.hpp"

namespace tavelin::app {

BindingListView::BindingListView(QWidget* parent) : QListView(parent) {
  HouseAccessibility::setRole(*this, QAccessible::List);
}

int BindingListView::accessibleItemCount() const { return model() ? model()->rowCount() : 0; }

QString BindingListView::accessibleItemName(int index) const {
  return model() ? model()->index(index, 0).data(Qt::AccessibleTextRole).toString() : QString();
}

bool BindingListView::accessibleItemSelected(int index) const {
  return model() && model()->index(index, 0).data(BindingListModel::selectedRole).toBool();
}

// The current index is what `BindingList::setRows` moves to the selection, so the focused item
// follows it.
bool BindingListView::accessibleItemFocused(int index) const { return currentIndex().row() == index; }

QRect BindingListView::accessibleItemRect(int index) const {
  if (!model()) return {};
  // `visualRect` is in viewport coordinates; shifting by the viewport's position gives the view's
  // own.
  return visualRect(model()->index(index, 0)).translated(viewport()->pos());
}

void BindingListView::pressAccessibleItem(int index) {
  // Indexes out of range are ignored; emitting `clicked` sends the press down the same path as a
  // mouse click.
  if (model() && index >= 0 && index < model()->rowCount()) Q_EMIT clicked(model()->index(index, 0));
}

}  // namespace tavelin::app
