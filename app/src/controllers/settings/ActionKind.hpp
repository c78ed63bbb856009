/*
 * Lists the action kinds in picker order and maps each kind to its text and back. actionKind finds
 * a kind by scanning allActionKinds through rawValue, so a kind left out of the array could not be
 * read back from its text.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavelin::app {

// The kinds of action a binding editor offers, in picker order.
enum class ActionKind { app, window, command, terminal, appleScript };

inline constexpr std::array<ActionKind, 5> allActionKinds{ActionKind::app, ActionKind::window, ActionKind::command,
                                                          ActionKind::terminal, ActionKind::appleScript};

// Also the picker's label.
constexpr std::string_view rawValue(ActionKind kind) {
  switch (kind) {
    case ActionKind::app: return "Application";
    case ActionKind::window: return "Window";
    case ActionKind::command: return "Command";
    case ActionKind::terminal: return "Terminal";
    case ActionKind::appleScript: return "AppleScript";
  }
  // Reached only for a value outside the enumerators, which then shows as the first kind's label.
  return "Application";
}

constexpr std::optional<ActionKind> actionKind(std::string_view raw) {
  for (const ActionKind kind : allActionKinds) {
    if (rawValue(kind) == raw) return kind;
  }
  // The match is exact, so text that differs in case or spacing from every label, such as
  // "command", gives none.
  return std::nullopt;
}

}  // namespace tavelin::app
