/*
 * Applies a store result to the core, or turns its error into a logged sentence. The second
 * overload also says that outcome on the pane's status line.
 */
#include "controllers/settings/PaneChange.hpp"

#include <utility>

#include "controllers/settings/PaneStatus.hpp"
#include "runtime/Core.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

std::optional<std::string> adoptChange(Core& core, Store::Result changed) {
  if (!changed) {
    std::string refusal = humanMessage(changed.error());
    Log::warn("Config change refused: " + refusal);
    return refusal;
  }
  // Only a successful result reaches the core; a refused one leaves it as it was.
  core.adopt(std::move(*changed));
  return std::nullopt;
}

std::optional<std::string> adoptChange(Core& core, Store::Result changed, PaneStatus& status,
                                       std::optional<std::string> success) {
  auto refusal = adoptChange(core, std::move(changed));
  if (refusal) {
    status.say(Status::failed, *refusal, PaneStatus::refusalLinger);
  } else if (success) {
    status.say(Status::ran, std::move(*success), PaneStatus::successLinger);
  }
  return refusal;
}

}  // namespace tavelin::app
