/*
 * Holds the binding rows and the ids of the selected and hovered rows, and serves them to a list
 * view through custom roles. `setRows` resets the model only when the rows themselves differ;
 * otherwise it emits `dataChanged` just for the rows whose selection or hover flag flipped.
 */
#include "ui/settings/BindingListModel.hpp"

#include <algorithm>

namespace tavelin::app {

void BindingListModel::setRows(std::vector<Row> rows, std::optional<std::string> selection,
                               std::optional<std::string> hovered) {
  // Row compares all four fields, so even a changed summary resets the view. The selection and
  // hover are stored inside the reset so the view reads the new ones.
  if (rows != rows_) {
    beginResetModel();
    rows_ = std::move(rows);
    selection_ = std::move(selection);
    hovered_ = std::move(hovered);
    endResetModel();
    return;
  }
  // Both the old and the new ids are touched, so one row loses its highlight and one gains it: a
  // selection going from "a" to "b" repaints both rows. An id that is null or not listed touches
  // nothing.
  const auto oldSelection = std::exchange(selection_, std::move(selection));
  const auto oldHovered = std::exchange(hovered_, std::move(hovered));
  if (oldSelection != selection_) {
    touch(oldSelection);
    touch(selection_);
  }
  if (oldHovered != hovered_) {
    touch(oldHovered);
    touch(hovered_);
  }
}

int BindingListModel::indexOf(const std::optional<std::string>& id) const {
  if (!id) return -1;
  // A linear search by id; with duplicate ids the first row wins.
  const auto found = std::ranges::find(rows_, *id, &Row::id);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void BindingListModel::touch(const std::optional<std::string>& id) {
  const int row = indexOf(id);
  // Only the two flag roles are named, so the delegate repaints the row without the view relaying
  // it out.
  if (row >= 0) Q_EMIT dataChanged(index(row), index(row), {selectedRole, hoveredRole});
}

int BindingListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant BindingListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(row.description);
    case Qt::AccessibleTextRole:
      // The spoken name joins the three texts with commas, e.g. keys "g g", description "Top",
      // summary "scroll" read as "g g, Top, scroll".
      return QString::fromStdString(row.keys + ", " + row.description + ", " + row.summary);
    case keysRole: return QString::fromStdString(row.keys);
    case summaryRole: return QString::fromStdString(row.summary);
    // A null selection or hover equals no id, so then no row reports true.
    case selectedRole: return selection_ == row.id;
    case hoveredRole: return hovered_ == row.id;
    case idRole: return QString::fromStdString(row.id);
    default: return {};
  }
}

}  // namespace tavelin::app
