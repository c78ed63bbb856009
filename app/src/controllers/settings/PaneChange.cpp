#include "controllers/settings/PaneChange.hpp"

#include <utility>

#include "runtime/Core.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

std::optional<std::string> adoptChange(Core& core, Store::Result changed) {
  if (!changed) {
    std::string refusal = humanMessage(changed.error());
    Log::warn("Config change refused: " + refusal);
    return refusal;
  }
  core.adopt(std::move(*changed));
  return std::nullopt;
}

}  // namespace tavelin::app
