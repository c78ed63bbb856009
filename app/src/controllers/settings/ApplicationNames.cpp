/*
 * Builds the function that names applications and uses it in an action's summary. To name an
 * application, the function first finds its location: a path is used as written, and an id is
 * looked up through the workspace. It then asks the workspace for a name, falls back to the name
 * read at that location, and finally falls back to the identifier itself.
 */
#include "controllers/settings/ApplicationNames.hpp"

#include <utility>

#include <tavelin/action.hpp>

#include "platform/ApplicationName.hpp"

namespace tavelin::app {

ActionDraft::DisplayName applicationNames(const Workspace& workspace) {
  return [&workspace](const std::string& identifier) -> std::string {
    // Any slash marks a path. An id that the workspace cannot resolve is shown as written.
    const bool isPath = identifier.find('/') != std::string::npos;
    const auto url = isPath ? std::optional(identifier) : workspace.urlForApplication(identifier);
    if (!url) return identifier;
    std::string name = workspace.applicationName(*url).value_or(applicationNameAtPath(*url));
    // An empty name from either source also falls back to the identifier.
    return name.empty() ? identifier : name;
  };
}

std::string shownSummary(const KeyAction& action, const ActionDraft::DisplayName& name) {
  const auto* app = std::get_if<KeyAction::App>(&action.value);
  const auto* open = app == nullptr ? nullptr : std::get_if<AppAction::Open>(&app->action.value);
  // Only an App action that opens an identifier gets the friendly name. Other actions, a missing
  // function, or an empty name get the core's summary unchanged.
  if (open == nullptr || !name) return action_summary(action);
  std::string shown = name(open->identifier);
  if (shown.empty()) return action_summary(action);
  // The core shortens the name as it would the identifier.
  return action_summary(KeyAction{KeyAction::App{AppAction{AppAction::Open{std::move(shown)}}}});
}

}  // namespace tavelin::app
