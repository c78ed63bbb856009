/*
 * Converts a stored KeyAction into its editable draft and back again. The constructor visits the
 * action's variant and fills only the fields of that kind, so every other kind's fields keep their
 * defaults. action() rebuilds a KeyAction from the current kind's fields alone, and gives none
 * while a required text is blank. suggestedDescription proposes a description only for application
 * and window actions; the form without arguments names applications through displayNameAtPath.
 */
#include "controllers/settings/ActionDraft.hpp"

#include <type_traits>
#include <variant>

#include <tavelin/action.hpp>
#include <tavelin/text.hpp>

#include "controllers/terminal/TerminalLaunch.hpp"

namespace tavelin::app {
namespace {

// Blank text counts as absent: "  \n" gives none, while " ls " gives "ls".
std::optional<std::string> trimmedText(const std::string& text) {
  const std::string_view trimmed = text::trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

ActionDraft::ActionDraft(const KeyAction& action) {
  std::visit(
      [this](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, KeyAction::AppleScript>) {
          kind = ActionKind::appleScript;
          script = value.script;
        } else if constexpr (std::is_same_v<T, KeyAction::Command>) {
          kind = ActionKind::command;
          command = value.command;
        } else if constexpr (std::is_same_v<T, KeyAction::TerminalCommand>) {
          kind = ActionKind::terminal;
          terminalCommand = value.command;
        } else if constexpr (std::is_same_v<T, KeyAction::Window>) {
          kind = ActionKind::window;
          windowAction = value.action;
        } else {
          kind = ActionKind::app;
          if (const auto* open = std::get_if<AppAction::Open>(&value.action.value)) {
            appIdentifier = open->identifier;
          } else {
            appToggles = true;
          }
        }
      },
      action.value);
}

std::optional<KeyAction> ActionDraft::action() const {
  switch (kind) {
    case ActionKind::app:
      // The toggle wins over a typed identifier, which is kept, so turning the toggle off brings
      // the identifier back.
      if (appToggles) return KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}};
      if (auto identifier = trimmedText(appIdentifier)) {
        return KeyAction{KeyAction::App{AppAction{AppAction::Open{std::move(*identifier)}}}};
      }
      return std::nullopt;
    // Always complete, since windowAction always holds a value (MoveLeft by default).
    case ActionKind::window: return KeyAction{KeyAction::Window{windowAction}};
    case ActionKind::command:
      if (auto trimmed = trimmedText(command)) return KeyAction{KeyAction::Command{std::move(*trimmed)}};
      return std::nullopt;
    case ActionKind::terminal:
      if (auto trimmed = trimmedText(terminalCommand)) {
        return KeyAction{KeyAction::TerminalCommand{std::move(*trimmed)}};
      }
      return std::nullopt;
    case ActionKind::appleScript:
      // Indentation and blank lines may matter to a script: kept as typed.
      if (trimmedText(script)) return KeyAction{KeyAction::AppleScript{script}};
      return std::nullopt;
  }
  // Reached only for a kind value outside the listed enumerators.
  return std::nullopt;
}

std::optional<std::string> ActionDraft::suggestedDescription(const DisplayName& displayName) const {
  switch (kind) {
    case ActionKind::app: {
      if (appToggles) return "Toggle recent apps";
      const auto identifier = trimmedText(appIdentifier);
      if (!identifier) return std::nullopt;
      // A lookup that finds nothing better may return the identifier itself; for example,
      // "com.x.y" coming back unchanged gives none below.
      std::string name = displayName(*identifier);
      // A bare id says nothing a person would call the application.
      if (name.empty() || name == *identifier) return std::nullopt;
      return name;
    }
    case ActionKind::window: return window_action_title(windowAction);
    case ActionKind::command:
    case ActionKind::terminal:
    case ActionKind::appleScript: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ActionDraft::suggestedDescription() const {
  return suggestedDescription(displayNameAtPath);
}

}  // namespace tavelin::app
