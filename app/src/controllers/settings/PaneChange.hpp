#pragma once

#include <optional>
#include <string>

#include <tavelin/store.hpp>

namespace tavelin::app {

class Core;

// The one road of a change made from a settings window: the store's answer is
// adopted when it succeeded; a refusal is logged at warn and its sentence
// handed back for the place that asked. None on success.
std::optional<std::string> adoptChange(Core& core, Store::Result changed);

}  // namespace tavelin::app
