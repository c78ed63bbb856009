#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tavelin/config.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/GlobalKeyEditor.hpp"
#include "controllers/settings/PaneStatus.hpp"
#include "platform/Dialogs.hpp"
#include "platform/KeyEvent.hpp"
#include "platform/KeyMonitors.hpp"
#include "platform/MainQueue.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;

// Everything the Global keys pane decides: the toolbar, the chords the
// system would not register, the rows, the selection (by id, so it survives
// reloads), the editor sheet and the delete confirmation. The view draws it.
// Main thread only.
class GlobalKeysPaneModel : public std::enable_shared_from_this<GlobalKeysPaneModel> {
 public:
  static constexpr std::string_view kLead =
      "A global key fires from anywhere, with no window in between. It needs Global keys on the Permission tab";
  static constexpr std::string_view kEmpty =
      "Nothing bound yet. A global key takes a chord away from every other app, so there are none by default.";
  static constexpr std::string_view kBound = " bound";
  static constexpr std::string_view kDelete = "Delete";
  static constexpr std::string_view kEdit = "Edit";
  static constexpr std::string_view kAdd = "Add";
  static constexpr std::string_view kDeleteTitleHead = "Delete ";
  static constexpr std::string_view kDeleted = "Deleted ";
  static constexpr std::string_view kBetween = " · ";  // between a binding's keys and its description

  struct Dependencies {
    Core& core;
    HotkeyController& hotkeys;
    KeyMonitors& keyMonitors;
    MainQueue& main;
    Dialogs& dialogs;
    // How an application given by path or id is named, in the rows and the
    // editor; when not given, rows show the identifier and the editor the
    // file's name.
    ActionDraft::DisplayName displayName;
  };

  struct Row {
    std::string id;
    std::string chord;  // "Ctrl+Alt+M"
    std::string description;
    std::string summary;
    bool selected = false;
    bool hovered = false;
    bool operator==(const Row&) const = default;
  };

  struct State {
    std::string count;  // "0 bound"
    // One sentence per chord the last registration pass could not register,
    // in its order; the panel shows only while there are some.
    std::vector<std::string> conflicts;
    std::vector<Row> rows;
    std::optional<std::string> selection;
    std::optional<std::string> hovered;
    bool canEditOrDelete = false;  // a row of the list is selected
    // The open sheet, or none.
    std::shared_ptr<GlobalKeyEditor> editor;
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<GlobalKeysPaneModel> make(Dependencies dependencies);

  PaneStatus& status() { return status_; }
  Published<State>& state() { return state_; }

  // A click on a row, and the pointer entering or leaving one.
  void select(const std::string& id);
  void hover(std::optional<std::string> id);
  // A double click: the row is selected and opens in the editor.
  void open(const std::string& id);

  void add();
  void edit();
  // "Delete": asks, then deletes the selected key.
  void remove();

  // One key-down while the list has the focus; true when it was used.
  bool handle(const KeyEvent& event);

  explicit GlobalKeysPaneModel(Dependencies dependencies);

 private:
  void refresh();
  std::optional<GlobalKey> selected() const;
  void openEditor(GlobalKey key);
  void closeEditor();
  std::optional<std::string> save(const GlobalKey& key);
  void setSelection(std::optional<std::string> id);

  Dependencies d_;
  PaneStatus status_;
  Published<State> state_;
  std::optional<std::string> selection_;
  std::optional<std::string> hovered_;
  std::shared_ptr<GlobalKeyEditor> editor_;
  Subscription settingsSubscription_;
  Subscription conflictsSubscription_;
};

}  // namespace tavelin::app
