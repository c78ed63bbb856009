/*
 * Fills in the Global keys pane's hooks for the shared binding pane model. They cover how a key is
 * written, what a new key starts as, where registration conflicts come from, and how its editor is
 * built from the pane's dependencies.
 */
#include "controllers/settings/GlobalKeysPaneModel.hpp"

#include <utility>

#include <tavelin/action.hpp>
#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "runtime/ChordText.hpp"

namespace tavelin::app {

std::string GlobalKeyBindings::shownKeys(const GlobalKey& key) { return chordText(key.key_code, key.modifiers); }

GlobalKey GlobalKeyBindings::blank() {
  // A fresh id with key code and modifiers 0, which the editor reads as no chord yet. The action
  // starts as the app toggle.
  return {.id = new_identifier(),
          .key_code = 0,
          .modifiers = 0,
          .description = "",
          .action = KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}};
}

Published<std::vector<std::string>>* GlobalKeyBindings::conflicts(const Dependencies& dependencies) {
  return &dependencies.hotkeys.conflicts();
}

std::shared_ptr<GlobalKeyEditor> GlobalKeyBindings::makeEditor(const Dependencies& dependencies, GlobalKey key,
                                                               GlobalKeyEditor::Hooks hooks) {
  return GlobalKeyEditor::make(std::move(key), std::move(hooks),
                               {.keyMonitors = dependencies.keyMonitors,
                                .core = dependencies.core,
                                .hotkeys = dependencies.hotkeys});
}

}  // namespace tavelin::app
