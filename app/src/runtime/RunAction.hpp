#pragma once

#include <functional>
#include <optional>
#include <string>

#include <tavelin/config.hpp>

#include "platform/Workspace.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {

// What a failed action reports to whoever fired it.
struct ActionFailure {
  Status status = Status::failed;
  std::string message;
  bool operator==(const ActionFailure&) const = default;
};

// Called exactly once, on the main thread: nothing when the action ran.
using ActionCompletion = std::function<void(std::optional<ActionFailure>)>;

// How the typing session and the controllers reach the action runner, so each
// can be tested without one. `target` is the application that was in front
// when the binding fired.
using RunAction = std::function<void(const KeyAction&, RunningApplicationRef target, ActionCompletion)>;

}  // namespace tavelin::app
