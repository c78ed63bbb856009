#pragma once

#include <string>

#include <tavelin/config.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "platform/Workspace.hpp"

namespace tavelin::app {

// Names an application given by path or by id the way people know it: the
// name of the entry installed for it ("XTerm", not "debian-xterm"), else the
// identifier as written. The workspace outlives the function.
ActionDraft::DisplayName applicationNames(const Workspace& workspace);

// The action's summary with the application it opens named by `name`; the
// core's summary when `name` is not given.
std::string shownSummary(const KeyAction& action, const ActionDraft::DisplayName& name);

}  // namespace tavelin::app
