#pragma once

#include <memory>
#include <string>

#include "controllers/settings/PaneStatus.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"

namespace tavelin::app {

// Shows a file in its folder for a pane. A file that cannot be shown is never
// passed over in silence: the sentence goes to the log at warn and, on the
// main thread, to `status` (failed, refusal linger), where the user clicked.
// The workspace may answer on any thread; a status gone by then hears
// nothing. `workspace` and `main` outlive the reveal.
void revealFile(Workspace& workspace, MainQueue& main, const std::string& path, std::weak_ptr<PaneStatus> status);

}  // namespace tavelin::app
