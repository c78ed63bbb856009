#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/ActionKind.hpp"
#include "platform/Dialogs.hpp"

namespace tavelin::app {

// What the action editor of both binding editors says and does, apart from
// drawing: its texts, the hint under each kind's rows, and "Choose…".
class ActionEditorModel {
 public:
  static constexpr std::string_view kActionLabel = "Action";
  static constexpr std::string_view kOperationLabel = "Operation";
  static constexpr std::string_view kOpenOrFocus = "Open or focus";
  static constexpr std::string_view kToggleRecentApps = "Toggle recent apps";
  static constexpr std::string_view kApplicationLabel = "Application";
  static constexpr std::string_view kApplicationPrompt = "org.gnome.Nautilus";
  static constexpr std::string_view kChoose = "Choose…";
  static constexpr std::string_view kCommandLabel = "Command";
  static constexpr std::string_view kCommandPrompt = "date";
  static constexpr std::string_view kTerminalPrompt = "ls -la";
  static constexpr std::string_view kScriptLabel = "Script";

  // `dialogs` outlives the model.
  explicit ActionEditorModel(Dialogs& dialogs) : dialogs_(dialogs) {}

  // The open panel of "Choose…": one application, no folders.
  static OpenPanelRequest chooseAppRequest();

  // "Choose…": the chosen application's path becomes the identifier; a
  // cancelled panel changes nothing. True when the draft changed.
  bool chooseApp(ActionDraft& draft);

  // The kinds the picker offers to an action opened as `opened`, in picker
  // order: those that run on this system, and the opened kind whatever it is,
  // so an action kept from elsewhere still shows and can be changed.
  static std::vector<ActionKind> offeredKinds(ActionKind opened);

  // The hint under the rows of the draft's kind, or none.
  static std::optional<std::string> hint(const ActionDraft& draft);

 private:
  Dialogs& dialogs_;
};

}  // namespace tavelin::app
