#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <tavelin/config.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/HotkeyRecorder.hpp"
#include "platform/Dialogs.hpp"
#include "platform/KeyMonitors.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;

// The sheet that adds or edits one global key: its chord, description and
// action, handed whole to the pane, which answers with the store's refusal
// or none. The chord field leaves the activation chord in service: the store
// refuses a global key equal to it. A key without modifiers has no chord yet.
// Main thread only.
class GlobalKeyEditor : public std::enable_shared_from_this<GlobalKeyEditor> {
 public:
  static constexpr std::string_view kNewTitle = "new global key";
  static constexpr std::string_view kEditTitle = "edit global key";
  // The same, as the title bar shows a dialog's name.
  static constexpr std::string_view kNewWindowTitle = "New Global Key";
  static constexpr std::string_view kEditWindowTitle = "Edit Global Key";
  static constexpr std::string_view kHotkeyLabel = "Hotkey";
  static constexpr std::string_view kDescriptionLabel = "Description";
  static constexpr std::string_view kDescriptionPrompt = "Mute the microphone";
  static constexpr std::string_view kSave = "Save";
  static constexpr std::string_view kCancel = "Cancel";

  // None on success, otherwise the sentence to show.
  using Save = std::function<std::optional<std::string>(const GlobalKey&)>;

  struct Dependencies {
    GlobalKey key;
    Save save;
    std::function<void()> cancel;
    Dialogs& dialogs;  // the "Choose…" panel
    KeyMonitors& keyMonitors;
    Core& core;
    HotkeyController& hotkeys;
    // How an application given by path is named; the file manager's name
    // when not given.
    ActionDraft::DisplayName displayName;
  };

  struct State {
    std::optional<std::uint32_t> keyCode;
    std::optional<std::uint32_t> modifiers;
    std::string description;
    ActionDraft draft;
    std::optional<std::string> problem;
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<GlobalKeyEditor> make(Dependencies dependencies);

  const GlobalKey& key() const { return d_.key; }
  Published<State>& state() { return state_; }
  // The chord field; its chord is the editor's.
  HotkeyRecorder& hotkeyField() { return *hotkeyField_; }

  void setDescription(std::string description);
  // A new draft from the action editor; an empty description takes the
  // suggestion when the kind, window action or application changed.
  void setDraft(ActionDraft draft);
  // "Choose…".
  void chooseApp();

  std::string_view title() const { return d_.key.modifiers != 0 ? kEditTitle : kNewTitle; }
  std::string_view windowTitle() const { return d_.key.modifiers != 0 ? kEditWindowTitle : kNewWindowTitle; }
  std::string resolvedDescription() const;
  bool canSave() const;

  // "Save", or Return: nothing unless it can save.
  void save();
  // "Cancel", or Escape; the chord field stops recording.
  void cancel();

  explicit GlobalKeyEditor(Dependencies dependencies);

 private:
  void update(const std::function<void(State&)>& change);

  Dependencies d_;
  Published<State> state_;
  std::shared_ptr<HotkeyRecorder> hotkeyField_;
};

}  // namespace tavelin::app
