#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/settings/PaneStatus.hpp"
#include "platform/KeyEvent.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

// Everything a pane of bindings (sequences, global keys) decides: the
// toolbar, the rows, the selection (by id, so it survives reloads), the editor
// sheet and the delete confirmation. The view draws it. `Kind` says what
// differs: which bindings are listed and how a row shows their keys, the
// editor, the store's calls, and the chords the system would not register
// where there are such. Main thread only.
template <class Kind>
class BindingPaneModel : public Kind, public std::enable_shared_from_this<BindingPaneModel<Kind>> {
 public:
  using Binding = typename Kind::Binding;
  using Editor = typename Kind::Editor;
  using Dependencies = typename Kind::Dependencies;

  static constexpr std::string_view kBound = " bound";
  static constexpr std::string_view kDelete = "Delete";
  static constexpr std::string_view kEdit = "Edit";
  static constexpr std::string_view kAdd = "Add";
  static constexpr std::string_view kDeleteTitleHead = "Delete ";
  static constexpr std::string_view kDeleted = "Deleted ";
  static constexpr std::string_view kBetween = " · ";  // between a binding's keys and its description

  struct Row {
    std::string id;
    std::string keys;  // as the list shows them: "w h", "Ctrl+Alt+M"
    std::string description;
    std::string summary;
    bool selected = false;
    bool hovered = false;
    bool operator==(const Row&) const = default;
  };

  struct State {
    std::string count;  // "17 bound"
    // One sentence per chord the last registration pass could not register,
    // in its order; always none for a kind the system does not register.
    std::vector<std::string> conflicts;
    std::vector<Row> rows;
    std::optional<std::string> selection;
    std::optional<std::string> hovered;
    bool canEditOrDelete = false;  // a row of the list is selected
    // The open sheet, or none.
    std::shared_ptr<Editor> editor;
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<BindingPaneModel> make(Dependencies dependencies);

  PaneStatus& status() { return status_; }
  Published<State>& state() { return state_; }

  // A click on a row, and the pointer entering or leaving one.
  void select(const std::string& id);
  void hover(std::optional<std::string> id);
  // A double click: the row is selected and opens in the editor.
  void open(const std::string& id);

  void add();
  void edit();
  // "Delete": asks, then deletes the selected binding.
  void remove();

  // One key-down while the list has the focus; true when it was used.
  bool handle(const KeyEvent& event);

  explicit BindingPaneModel(Dependencies dependencies);

 private:
  void refresh();
  std::optional<Binding> selected() const;
  void openEditor(Binding binding);
  void closeEditor();
  std::optional<std::string> save(const Binding& binding);
  void setSelection(std::optional<std::string> id);

  Dependencies deps_;
  PaneStatus status_;
  Published<State> state_;
  std::optional<std::string> selection_;
  std::optional<std::string> hovered_;
  std::shared_ptr<Editor> editor_;
  Subscription settingsSubscription_;
  Subscription conflictsSubscription_;
};

}  // namespace tavelin::app
