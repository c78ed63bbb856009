/*
 * Asks the workspace to show one file, and sends any failure back to the pane that asked. The
 * failure is logged on the thread where the workspace answers, then shown on the main queue.
 */
#include "controllers/settings/FileReveal.hpp"

#include <optional>
#include <utility>

#include "runtime/Log.hpp"

namespace tavelin::app {

void revealFile(Workspace& workspace, MainQueue& main, const std::string& path, std::weak_ptr<PaneStatus> status) {
  workspace.revealInFileManager({path}, [&main, status = std::move(status)](std::optional<std::string> failure) {
    if (!failure) return;
    Log::warn(*failure);
    // The weak status is locked on the main thread just before it is used, so a pane closed in the
    // meantime is skipped.
    main.post([status, sentence = std::move(*failure)]() mutable {
      if (const auto shown = status.lock()) shown->say(Status::failed, std::move(sentence), PaneStatus::refusalLinger);
    });
  });
}

}  // namespace tavelin::app
