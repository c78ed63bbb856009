/*
 * Tracks which permissions the probe reports as granted, with each one's detail text, and
 * publishes the granted set in `granted_`. `start` refreshes once at once, then keeps refreshing
 * on a repeating timer on the main queue and whenever the application becomes active; the timer
 * and the activation callback hold only weak pointers. A refresh publishes and logs only when the
 * set or a detail changed. `otherInstall` looks for an application with the same bundle identifier
 * at a different normalised location.
 */
#include "controllers/PermissionController.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "runtime/Log.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {
namespace {

// The raw names of the permissions in `from` and not in `without`, in text
// order, joined for a log line.
std::string namesOfDifference(const PermissionSet& from, const PermissionSet& without) {
  std::vector<std::string_view> names;
  for (Permission permission : from) {
    if (!without.contains(permission)) names.push_back(permissionRawValue(permission));
  }
  // Sorted so the log line does not depend on the set's iteration order.
  std::ranges::sort(names);
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

// The same location however it is spelt: no "." or "..", no doubled or
// trailing slash.
std::string standardised(const std::string& location) {
  std::string path = std::filesystem::path(location).lexically_normal().string();
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

}  // namespace

std::string_view permissionRawValue(Permission permission) {
  switch (permission) {
    case Permission::globalKeys: return "globalKeys";
    case Permission::windowControl: return "windowControl";
  }
  // Reached only for a value outside the enum.
  return "globalKeys";
}

std::shared_ptr<PermissionController> PermissionController::start(PermissionEnvironment environment) {
  auto controller = std::make_shared<PermissionController>(Token{}, environment);
  // Refreshed before the first poll so `granted_` holds a real answer from the start.
  controller->refresh();
  controller->schedulePoll();
  environment.workspace.onDidBecomeActive([weak = controller->weak_from_this()] {
    if (auto self = weak.lock()) self->refresh();
  });
  return controller;
}

PermissionController::PermissionController(Token, PermissionEnvironment environment) : environment_(environment) {}

bool PermissionController::isOperational() const {
  // Operational only when every permission is granted.
  return std::ranges::all_of(allPermissions, [&](Permission p) { return granted_.value().contains(p); });
}

std::string PermissionController::detail(Permission permission) const {
  // Indexed by the enum's numeric value; `refresh` fills `details_` in `allPermissions` order.
  return details_[static_cast<std::size_t>(permission)];
}

void PermissionController::refresh() {
  PermissionProbe& probe = environment_.probe;
  // The checks pair with `allPermissions` by position, so their order here must follow that array.
  const std::array<CapabilityCheck, allPermissions.size()> checks{probe.globalKeys(), probe.windowControl()};
  PermissionSet next;
  std::array<std::string, allPermissions.size()> details;
  for (std::size_t i = 0; i < allPermissions.size(); ++i) {
    if (checks[i].granted) next.insert(allPermissions[i]);
    details[i] = checks[i].detail;
  }
  const PermissionSet previous = granted_.value();
  // A changed detail alone still sets `granted_`, with the same set.
  if (next == previous && details == details_) return;
  // Previous {globalKeys} and next {windowControl} log "windowControl" as granted and "globalKeys"
  // as blocked.
  const std::string gained = namesOfDifference(next, previous);
  const std::string lost = namesOfDifference(previous, next);
  details_ = std::move(details);
  granted_.set(std::move(next));
  if (!gained.empty()) Log::info(std::string(statusWord(Status::granted)) + " " + gained);
  if (!lost.empty()) Log::warn(std::string(statusWord(Status::blocked)) + " " + lost);
}

// Each tick books the next one, so there is only ever one pending and it goes
// with the controller.
void PermissionController::schedulePoll() {
  poll_ = environment_.main.after(pollInterval, [weak = weak_from_this()] {
    if (auto self = weak.lock()) {
      self->schedulePoll();
      self->refresh();
    }
  });
}

std::optional<std::string> PermissionController::otherInstall() const {
  const std::string identifier = environment_.bundle.bundleIdentifier();
  // Without an identifier there is nothing to search by.
  if (identifier.empty()) return std::nullopt;
  const std::string own = standardised(environment_.bundle.path());
  for (const std::string& url : environment_.workspace.urlsForApplications(identifier)) {
    if (url.empty()) continue;
    std::string location = standardised(url);
    // Entries at the application's own location are passed over; the first other one is returned.
    if (location != own) return location;
  }
  return std::nullopt;
}

}  // namespace tavelin::app
