#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace tavelin::app {

// The bar over a binding list: how many are bound, then "Delete", "Edit" and
// "Add" at the trailing edge. Delete and Edit wait for a selected row.
class BindingToolbar final : public QWidget {
 public:
  struct Actions {
    std::function<void()> remove;
    std::function<void()> edit;
    std::function<void()> add;
  };
  struct Titles {
    QString remove, edit, add;
  };

  BindingToolbar(Titles titles, Actions actions, QWidget* parent = nullptr);

  void setState(const QString& count, bool canEditOrDelete);

  QLabel& count() const { return *count_; }
  QPushButton& deleteButton() const { return *delete_; }
  QPushButton& editButton() const { return *edit_; }
  QPushButton& addButton() const { return *add_; }

 private:
  QLabel* count_;
  QPushButton* delete_;
  QPushButton* edit_;
  QPushButton* add_;
};

}  // namespace tavelin::app
