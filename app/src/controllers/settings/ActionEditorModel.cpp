/*
 * Carries out the action editor's non-drawing decisions: the open-panel request and putting its
 * answer into a draft, the kinds the picker lists, and the hint for each kind. Only chooseApp uses
 * the dialogs; the other members are static and read only their arguments.
 */
#include "controllers/settings/ActionEditorModel.hpp"

#include <utility>

#include <tavelin/action.hpp>

namespace tavelin::app {

OpenPanelRequest ActionEditorModel::chooseAppRequest() { return OpenPanelRequest::oneApplication("Choose"); }

bool ActionEditorModel::chooseApp(ActionDraft& draft) {
  auto path = dialogs_.runOpenPanel(chooseAppRequest());
  // An empty path is handled like a cancel, so the panel cannot blank the identifier.
  if (!path || path->empty()) return false;
  // Compared before the move, which leaves *path unspecified. Choosing the application already set
  // yields false, so the caller skips the update.
  const bool changed = draft.appIdentifier != *path;
  draft.appIdentifier = std::move(*path);
  return changed;
}

std::vector<ActionKind> ActionEditorModel::offeredKinds(ActionKind opened) {
  // This system has no AppleScript interpreter (see ScriptRunner).
  std::vector<ActionKind> kinds;
  for (const ActionKind kind : allActionKinds) {
    // AppleScript is kept only when it is the opened kind. For example, an action opened as
    // command gets app, window, command and terminal, while one opened as appleScript gets all
    // five.
    if (kind != ActionKind::appleScript || opened == ActionKind::appleScript) kinds.push_back(kind);
  }
  return kinds;
}

std::optional<std::string> ActionEditorModel::hint(const ActionDraft& draft) {
  switch (draft.kind) {
    case ActionKind::app:
      // The toggle operation takes no identifier, so there is no hint for it.
      if (draft.appToggles) return std::nullopt;
      return "A desktop entry id, or the path to a .desktop file or program";
    case ActionKind::window: return window_action_detail(draft.windowAction);
    case ActionKind::command: return "Run through your login shell. Output goes to the log.";
    case ActionKind::terminal: return "Opens in the terminal chosen under Terminal, and stays open.";
    case ActionKind::appleScript:
      return "This system has no AppleScript interpreter, so this action cannot run. Choose another kind.";
  }
  return std::nullopt;
}

}  // namespace tavelin::app
