#pragma once

#include <optional>
#include <string>

#include <tavelin/store.hpp>

namespace tavelin::app {

class Core;
class PaneStatus;

// The one road of a change made from a settings window: the store's answer is
// adopted when it succeeded; a refusal is logged at warn and its sentence
// handed back for the place that asked. None on success.
std::optional<std::string> adoptChange(Core& core, Store::Result changed);

// The same, for a change whose outcome the pane's status line tells: the
// success sentence, when there is one, for 4 seconds; a refusal for 6.
std::optional<std::string> adoptChange(Core& core, Store::Result changed, PaneStatus& status,
                                       std::optional<std::string> success);

}  // namespace tavelin::app
