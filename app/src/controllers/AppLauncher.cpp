/*
 * Opens applications by id or path, and keeps a most-recent-first list of activated applications
 * that toggle uses to switch back. observeActivations feeds appActivated from the workspace. open
 * resolves an identifier to a URL and completes through the main queue, and toggle answers at once
 * from the list.
 */
#include "controllers/AppLauncher.hpp"

#include <algorithm>

namespace tavelin::app {

AppLauncher::AppLauncher(Workspace& workspace, MainQueue& main, HomeFolder home)
    : workspace_(workspace), main_(main), home_(std::move(home)) {}

void AppLauncher::observeActivations() {
  // The launcher lives as long as the process, as the observer does.
  workspace_.onDidActivateApplication([this](RunningApplicationRef application) { appActivated(application); });
}

std::string AppLauncher::expandTilde(const std::string& path) const {
  if (path == "~") return home_();
  if (path.starts_with("~/")) return home_() + path.substr(1);
  return path;
}

void AppLauncher::open(const std::string& identifier, Completion completion) {
  auto finish = [this, completion](std::optional<std::string> failure) {
    // Every outcome goes through the main queue, the early failures below included, rather than
    // calling the completion directly.
    main_.post([completion, failure = std::move(failure)] { completion(failure); });
  };

  std::string url;
  // Any slash makes the identifier a path, so "~/Apps/X.app" is expanded and checked as a bundle,
  // while an id without a slash is looked up.
  if (identifier.find('/') != std::string::npos) {
    url = expandTilde(identifier);
    if (!workspace_.isApplicationBundle(url)) return finish(url + " is not an application.");
  } else {
    auto found = workspace_.urlForApplication(identifier);
    if (!found) return finish("No application on this computer has the desktop entry id " + identifier + ".");
    url = *found;
  }

  workspace_.openApplication(url, OpenConfiguration{}, [finish, identifier](OpenResult result) {
    if (result.error) return finish("Could not open " + identifier + ": " + *result.error);
    finish(std::nullopt);
  });
}

std::optional<std::string> AppLauncher::toggle(RunningApplicationRef front) {
  if (!front) front = workspace_.frontmostApplication();
  // The first entry that is still running and is not the front application wins. A null front
  // equals no entry.
  const auto candidate = std::ranges::find_if(recent_, [&](const RunningApplicationRef& application) {
    return !application->isTerminated() && application != front;
  });
  if (candidate == recent_.end()) return "There is no other application to switch to yet.";
  const RunningApplicationRef target = *candidate;
  if (target->activate()) return std::nullopt;
  return "Could not bring " + target->localizedName().value_or("that application") + " forward.";
}

void AppLauncher::appActivated(const RunningApplicationRef& application) {
  if (!application || application == workspace_.currentApplication()) return;
  // The application's old entry and any terminated entries are dropped before it goes to the
  // front, so each appears once: list [B, A] with A activating gives [A, B].
  std::erase_if(recent_, [&](const RunningApplicationRef& entry) {
    return entry == application || entry->isTerminated();
  });
  recent_.insert(recent_.begin(), application);
  if (recent_.size() > kRecentLimit) recent_.resize(kRecentLimit);
}

}  // namespace tavelin::app
