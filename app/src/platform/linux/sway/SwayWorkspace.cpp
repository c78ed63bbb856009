/*
 * Builds running-application handles from sway's windows and keeps them by pid in registry_; a
 * handle is reused until its process reports that it has terminated. Focus events are mapped to a
 * handle through handleFor, and observers are told only when the application in front changes.
 * Close events clear the remembered window from whichever handle held it. Identity comes from
 * matching the window's app id or X class against the desktop entries. Lookups, launching and the
 * file manager go to entries_, except that opening a .desktop entry with running windows activates
 * the first of them.
 */
#include "platform/linux/sway/SwayWorkspace.hpp"

#include <unistd.h>

#include <algorithm>

#include <tavelin/terminal.hpp>

namespace tavelin::app {

SwayWorkspace::SwayWorkspace(SwaySession& session, Workspace& entries) : session_(session), entries_(entries) {
  session_.onFocus([this](const SwayWindow& window) {
    // handleFor also records this window on the handle, so the handle's window follows the focus
    // even when no observer is told.
    const auto front = handleFor(window);
    // Another window of the application in front is no activation.
    if (front == lastActive_.lock()) return;
    lastActive_ = front;
    // The count is taken first, so observers added during the calls are not called for this event.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) observers_[i](front);
  });
  // An application's window that went is none to bring back.
  session_.onClose([this](std::int64_t id) {
    for (auto& entry : registry_) {
      // Only a handle whose remembered window is the closed con forgets it; other handles of the
      // same pid are untouched.
      if (entry.second && entry.second->window() == id) entry.second->forgetWindow();
    }
  });
}

SwayRunningApplication::Identity SwayWorkspace::identify(const SwayWindow& window) const {
  // For XWayland the instance and class are offered; for Wayland the app id fills all three fields
  // of the identity.
  const WindowIdentity identity = window.xwayland
                                      ? WindowIdentity{window.xInstance, window.xClass, std::nullopt}
                                      : WindowIdentity{window.appId, window.appId, window.appId};
  if (const auto entry = matchWindow(desktopEntries_.all(), identity)) return {entry->name, entry->id};
  // No entry owns up to it: its own name for itself.
  if (window.xwayland) return {window.xClass ? window.xClass : window.xInstance, std::nullopt};
  return {window.appId, window.appId};
}

std::shared_ptr<SwayRunningApplication> SwayWorkspace::handleFor(const SwayWindow& window) const {
  // operator[] adds an empty slot for a pid not seen before, which is why registry_ is mutable in
  // a const method.
  auto& slot = registry_[window.pid];
  if (!slot || slot->isTerminated()) {
    // The third argument records whether the window belongs to this process.
    slot = std::make_shared<SwayRunningApplication>(session_, window.pid, window.pid == ::getpid(), identify(window));
  }
  slot->setWindow(window.id);
  return slot;
}

RunningApplicationRef SwayWorkspace::frontmostApplication() const {
  const auto focused = session_.focused();
  if (!focused) return nullptr;
  // While this process has the focus, the window focused before it stands for the front
  // application; when there is none, this process is returned.
  if (focused->pid == ::getpid()) {
    const auto before = session_.lastOtherFocused();
    if (before) return handleFor(*before);
  }
  return handleFor(*focused);
}

RunningApplicationRef SwayWorkspace::currentApplication() const {
  auto& slot = registry_[::getpid()];
  // Made with an empty Identity when none of this process's windows has been seen yet; handleFor
  // keeps it afterwards unless it reports terminated.
  if (!slot) slot = std::make_shared<SwayRunningApplication>(session_, ::getpid(), true, SwayRunningApplication::Identity{});
  return slot;
}

std::vector<RunningApplicationRef> SwayWorkspace::runningApplications(const std::string& bundleId) const {
  std::vector<RunningApplicationRef> matching;
  for (const SwayWindow& window : session_.windows()) {
    const auto application = handleFor(window);
    const auto id = application->bundleIdentifier();
    if (!id || !same_bundle_id(*id, bundleId)) continue;
    // Several windows of one pid give the same handle, so duplicates are skipped.
    if (std::ranges::find(matching, RunningApplicationRef(application)) == matching.end()) matching.push_back(application);
  }
  return matching;
}

void SwayWorkspace::openApplication(const std::string& url, const OpenConfiguration& configuration,
                                    std::function<void(OpenResult)> completion) {
  // A running copy comes forward through sway; the entry's own workspace knows
  // no windows, so it would always start another.
  if (!configuration.createsNewInstance && url.ends_with(".desktop")) {
    if (const auto entry = desktopEntries_.entryAt(url)) {
      const std::vector<RunningApplicationRef> running = runningApplications(entry->id);
      if (!running.empty()) {
        running.front()->activate();
        return completion({running.front(), std::nullopt});
      }
    }
  }
  entries_.openApplication(url, configuration, std::move(completion));
}

void SwayWorkspace::onDidActivateApplication(std::function<void(RunningApplicationRef)> observer) {
  observers_.push_back(std::move(observer));
}

// Sway focuses our windows as they map or come out of the scratchpad.
void SwayWorkspace::activateSelf() {}

}  // namespace tavelin::app
