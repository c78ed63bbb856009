#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <tavelin/config.hpp>

#include "controllers/settings/BindingEditor.hpp"
#include "controllers/settings/HotkeyRecorder.hpp"
#include "platform/KeyMonitors.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;

// The chord of a global key as its sheet holds it; none until one is
// recorded.
struct GlobalKeyChord {
  std::optional<std::uint32_t> keyCode;
  std::optional<std::uint32_t> modifiers;
  bool operator==(const GlobalKeyChord&) const = default;
};

// The sheet that adds or edits one global key: its chord, beside what every
// binding's sheet edits. The chord field leaves the activation chord in
// service: the store refuses a global key equal to it. A key without
// modifiers has no chord yet. Main thread only.
class GlobalKeyEditor final : public BindingEditor<GlobalKeyEditor, GlobalKey, GlobalKeyChord> {
 public:
  static constexpr std::string_view kNewTitle = "new global key";
  static constexpr std::string_view kEditTitle = "edit global key";
  // The same, as the title bar shows a dialog's name.
  static constexpr std::string_view kNewWindowTitle = "New Global Key";
  static constexpr std::string_view kEditWindowTitle = "Edit Global Key";
  static constexpr std::string_view kHotkeyLabel = "Hotkey";
  static constexpr std::string_view kDescriptionPrompt = "Mute the microphone";

  // What the chord field records with.
  struct Recording {
    KeyMonitors& keyMonitors;
    Core& core;
    HotkeyController& hotkeys;
  };

  static std::shared_ptr<GlobalKeyEditor> make(GlobalKey key, Hooks hooks, Recording recording);

  const GlobalKey& key() const { return key_; }
  // The chord field; its chord is the editor's.
  HotkeyRecorder& hotkeyField() { return *hotkeyField_; }
  bool isNew() const { return key_.modifiers == 0; }

  // "Cancel", or Escape; the chord field stops recording.
  void cancel();

  GlobalKeyEditor(GlobalKey key, Hooks hooks);

 private:
  friend BindingEditor;
  bool keysReady() const;
  GlobalKey finished() const;

  GlobalKey key_;
  std::shared_ptr<HotkeyRecorder> hotkeyField_;
};

}  // namespace tavelin::app
