#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <tavelin/config.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "platform/Dialogs.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

// The sheet that adds or edits one key sequence: its keys, description and
// action, handed whole to the pane, which answers with the store's refusal
// or none. A refusal keeps the sheet open with everything typed. Main thread
// only.
class SequenceEditor : public std::enable_shared_from_this<SequenceEditor> {
 public:
  static constexpr std::string_view kNewTitle = "new sequence";
  static constexpr std::string_view kEditTitle = "edit sequence";
  // The same, as the title bar shows a dialog's name.
  static constexpr std::string_view kNewWindowTitle = "New Sequence";
  static constexpr std::string_view kEditWindowTitle = "Edit Sequence";
  static constexpr std::string_view kKeysLabel = "Keys";
  static constexpr std::string_view kKeysPrompt = "wh";
  static constexpr std::string_view kKeysHint = "Typed in order. A space is a key like any other.";
  static constexpr std::string_view kDescriptionLabel = "Description";
  static constexpr std::string_view kDescriptionPrompt = "Move window left";
  static constexpr std::string_view kSave = "Save";
  static constexpr std::string_view kCancel = "Cancel";

  // None on success, otherwise the sentence to show.
  using Save = std::function<std::optional<std::string>(const KeySequence&)>;

  struct Dependencies {
    KeySequence sequence;
    Save save;
    std::function<void()> cancel;
    Dialogs& dialogs;  // the "Choose…" panel
    // How an application given by path is named; the file manager's name
    // when not given.
    ActionDraft::DisplayName displayName;
  };

  struct State {
    std::string keys;
    std::string description;
    ActionDraft draft;
    std::optional<std::string> problem;
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<SequenceEditor> make(Dependencies dependencies);

  const KeySequence& sequence() const { return d_.sequence; }
  Published<State>& state() { return state_; }

  void setKeys(std::string keys);
  void setDescription(std::string description);
  // A new draft from the action editor; an empty description takes the
  // suggestion when the kind, window action or application changed.
  void setDraft(ActionDraft draft);
  // "Choose…".
  void chooseApp();

  bool isNew() const;
  std::string_view title() const { return isNew() ? kNewTitle : kEditTitle; }
  std::string_view windowTitle() const { return isNew() ? kNewWindowTitle : kEditWindowTitle; }
  std::string resolvedDescription() const;
  bool canSave() const;

  // "Save", or Return: nothing unless it can save.
  void save();
  // "Cancel", or Escape.
  void cancel();

  explicit SequenceEditor(Dependencies dependencies);

 private:
  void update(const std::function<void(State&)>& change);

  Dependencies d_;
  Published<State> state_;
};

}  // namespace tavelin::app
