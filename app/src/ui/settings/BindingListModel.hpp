#pragma once

#include <QAbstractListModel>
#include <optional>
#include <string>
#include <vector>

namespace tavelin::app {

// The rows of a binding list (sequences, global keys) for a QListView, with
// the selection and the pointer's row by id. Only a change of the rows
// themselves resets the view; a new selection or hover repaints the rows it
// touches, so a list of thousands stays quick under the pointer.
class BindingListModel final : public QAbstractListModel {
 public:
  struct Row {
    std::string id;
    std::string keys;  // as shown: spaced keys or a chord
    std::string description;
    std::string summary;
    bool operator==(const Row&) const = default;
  };

  enum Role { keysRole = Qt::UserRole + 1, summaryRole, selectedRole, hoveredRole, idRole };

  using QAbstractListModel::QAbstractListModel;

  void setRows(std::vector<Row> rows, std::optional<std::string> selection, std::optional<std::string> hovered);

  const std::vector<Row>& rows() const { return rows_; }
  // The row of `id`, or -1.
  int indexOf(const std::optional<std::string>& id) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void touch(const std::optional<std::string>& id);

  std::vector<Row> rows_;
  std::optional<std::string> selection_;
  std::optional<std::string> hovered_;
};

}  // namespace tavelin::app
