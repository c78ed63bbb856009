#pragma once

#include <functional>
#include <optional>
#include <string>

#include <tavelin/config.hpp>

#include "controllers/settings/ActionKind.hpp"

namespace tavelin::app {

// The editable form of a KeyAction: the fields of every kind at once, so that
// switching the kind in an editor loses nothing typed for another kind. Only
// the current kind's fields count.
struct ActionDraft {
  // How an application, given by path or by id, is named to a person.
  using DisplayName = std::function<std::string(const std::string& identifier)>;

  ActionKind kind = ActionKind::app;
  bool appToggles = false;  // toggle to the previous application rather than open appIdentifier
  std::string appIdentifier;  // a bundle id or the path of an application
  WindowAction windowAction = WindowAction::MoveLeft;
  std::string command;
  std::string terminalCommand;
  std::string script;

  ActionDraft() = default;
  explicit ActionDraft(const KeyAction& action);

  // What the draft describes, or none while it is incomplete. Text fields are
  // trimmed of white space and line breaks, except a script, which is kept as
  // typed.
  std::optional<KeyAction> action() const;

  // A description to fill in when the user has typed none: the display name
  // of an application given by path, or by an id whose installed entry has a
  // name of its own, the title of a window move, "Toggle
  // recent apps"; otherwise none.
  std::optional<std::string> suggestedDescription(const DisplayName& displayName) const;
  std::optional<std::string> suggestedDescription() const;

  bool operator==(const ActionDraft&) const = default;
};

}  // namespace tavelin::app
