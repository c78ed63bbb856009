#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/settings/BindingListModel.hpp"
#include "ui/settings/BindingRowDelegate.hpp"

class QKeyEvent;
class QLabel;
class QListView;
class QStackedLayout;

namespace tavelin::app {

// A binding list on its card: the rows (a list view that lays out only what
// is visible, so ten thousand rows cost no more than twenty) or, with none,
// the empty-state sentence. Clicks, double clicks, the pointer and keys go
// to the owner's model; the selection shown is the model's.
class BindingList final : public QWidget {
 public:
  struct Look {
    BindingRowDelegate::Look row;
    QString empty;
    int emptyMaxWidth = 0;  // 0: the full width
  };

  struct Actions {
    std::function<void(const std::string& id)> select;
    std::function<void(std::optional<std::string> id)> hover;
    std::function<void(const std::string& id)> open;
    // A key press while the list has the focus; true when it was used.
    std::function<bool(const QKeyEvent&)> key;
  };

  BindingList(Look look, Actions actions, QWidget* parent = nullptr);

  void setRows(std::vector<BindingListModel::Row> rows, std::optional<std::string> selection,
               std::optional<std::string> hovered);

  QListView& view() const { return *view_; }
  QLabel& emptyLabel() const { return *empty_; }
  BindingListModel& model() const { return *model_; }
  // Where the row of `id` is, in the view's viewport; empty when not listed.
  QRect rowRect(const std::string& id) const;

  static constexpr int kRadius = 12;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Actions actions_;
  BindingListModel* model_;
  QListView* view_;
  QLabel* empty_;
  QStackedLayout* stack_;
};

}  // namespace tavelin::app
