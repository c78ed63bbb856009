#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tavelin/config.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/PaneStatus.hpp"
#include "controllers/settings/SequenceEditor.hpp"
#include "platform/Dialogs.hpp"
#include "platform/KeyEvent.hpp"
#include "platform/MainQueue.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class Core;

// Everything the Sequences pane decides: the toolbar, the rows, the
// selection (by id, so it survives reloads), the editor sheet and the delete
// confirmation. The view draws it. Main thread only.
class SequencesPaneModel : public std::enable_shared_from_this<SequencesPaneModel> {
 public:
  static constexpr std::string_view kLead =
      "A sequence that begins another cannot be saved — the shorter one would fire first";
  static constexpr std::string_view kEmpty = "Nothing bound yet.";
  static constexpr std::string_view kBound = " bound";
  static constexpr std::string_view kDelete = "Delete";
  static constexpr std::string_view kEdit = "Edit";
  static constexpr std::string_view kAdd = "Add";
  static constexpr std::string_view kDeleteTitleHead = "Delete ";
  static constexpr std::string_view kDeleted = "Deleted ";
  static constexpr std::string_view kBetween = " · ";  // between a binding's keys and its description
  static constexpr std::string_view kDeleteMessageTail = " will no longer be bound. This cannot be undone.";

  struct Dependencies {
    Core& core;
    MainQueue& main;
    Dialogs& dialogs;
    // How an application given by path or id is named, in the rows and the
    // editor; when not given, rows show the identifier and the editor the
    // file's name.
    ActionDraft::DisplayName displayName;
  };

  struct Row {
    std::string id;
    std::string keys;  // spaced out: "w h"
    std::string description;
    std::string summary;
    bool selected = false;
    bool hovered = false;
    bool operator==(const Row&) const = default;
  };

  struct State {
    std::string count;  // "17 bound"
    std::vector<Row> rows;
    std::optional<std::string> selection;
    std::optional<std::string> hovered;
    bool canEditOrDelete = false;  // a row of the list is selected
    // The open sheet, or none.
    std::shared_ptr<SequenceEditor> editor;
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<SequencesPaneModel> make(Dependencies dependencies);

  PaneStatus& status() { return status_; }
  Published<State>& state() { return state_; }

  // The keys as a row shows them: each character apart, so "term ls" reads
  // "t e r m   l s".
  static std::string spacedKeys(std::string_view keys);

  // A click on a row, and the pointer entering or leaving one.
  void select(const std::string& id);
  void hover(std::optional<std::string> id);
  // A double click: the row is selected and opens in the editor.
  void open(const std::string& id);

  void add();
  void edit();
  // "Delete": asks, then deletes the selected sequence.
  void remove();

  // One key-down while the list has the focus; true when it was used.
  bool handle(const KeyEvent& event);

  explicit SequencesPaneModel(Dependencies dependencies);

 private:
  void refresh();
  std::optional<KeySequence> selected() const;
  void openEditor(KeySequence sequence);
  std::optional<std::string> save(const KeySequence& sequence);
  void setSelection(std::optional<std::string> id);

  Dependencies d_;
  PaneStatus status_;
  Published<State> state_;
  std::optional<std::string> selection_;
  std::optional<std::string> hovered_;
  std::shared_ptr<SequenceEditor> editor_;
  Subscription settingsSubscription_;
};

}  // namespace tavelin::app
