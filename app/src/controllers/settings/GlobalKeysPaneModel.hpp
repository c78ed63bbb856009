#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tavelin/config.hpp>
#include <tavelin/store.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/BindingPaneModel.hpp"
#include "controllers/settings/GlobalKeyEditor.hpp"
#include "platform/Dialogs.hpp"
#include "platform/KeyMonitors.hpp"
#include "platform/MainQueue.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;

// The keys of the Global keys pane: a row shows the chord written out, and
// the chords the system would not register are listed above the rows.
struct GlobalKeyBindings {
  using Binding = GlobalKey;
  using Editor = GlobalKeyEditor;

  static constexpr std::string_view kLead =
      "A global key fires from anywhere, with no window in between. It needs Global keys on the Permission tab";
  static constexpr std::string_view kEmpty =
      "Nothing bound yet. A global key takes a chord away from every other app, so there are none by default.";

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

  static const std::vector<GlobalKey>& listed(const Settings& settings) { return settings.global_keys; }
  // "Ctrl+Alt+M", in the rows, the status line and the confirmation alike.
  static std::string shownKeys(const GlobalKey& key);
  static std::string keysText(const GlobalKey& key) { return shownKeys(key); }
  static std::string deleteMessage(const GlobalKey&) { return ""; }
  // No chord yet: key code 0 and no modifiers.
  static GlobalKey blank();
  // A refusal goes back to the sheet, which stays open; the log has it. A
  // chord the system then refuses to register still saves: it shows among
  // the conflicts after the registration pass.
  static Store::Result upsert(Store& store, const GlobalKey& key) { return store.upsert_global_key(key); }
  static Store::Result erase(Store& store, std::string_view id) { return store.remove_global_key(id); }
  static Published<std::vector<std::string>>* conflicts(const Dependencies& dependencies);
  static std::shared_ptr<GlobalKeyEditor> makeEditor(const Dependencies& dependencies, GlobalKey key,
                                                     GlobalKeyEditor::Hooks hooks);
};

using GlobalKeysPaneModel = BindingPaneModel<GlobalKeyBindings>;
extern template class BindingPaneModel<GlobalKeyBindings>;

}  // namespace tavelin::app
