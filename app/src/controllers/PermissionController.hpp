#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/Bundle.hpp"
#include "platform/MainQueue.hpp"
#include "platform/PermissionProbe.hpp"
#include "platform/Workspace.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

// What Tavelin needs this desktop to let it do, in this order wherever they
// are listed. Other systems grant permissions by hand; on this one each is a
// capability of the session, found by trying.
enum class Permission { globalKeys, windowControl };

inline constexpr std::array<Permission, 2> allPermissions{Permission::globalKeys, Permission::windowControl};

// The name in log lines: "globalKeys", "windowControl".
std::string_view permissionRawValue(Permission permission);

using PermissionSet = std::set<Permission>;

// What the controller needs of the world; all of it outlives the controller.
struct PermissionEnvironment {
  PermissionProbe& probe;
  Workspace& workspace;
  const Bundle& bundle;
  MainQueue& main;
};

// Knows what the desktop lets Tavelin do, keeps that current by polling, and
// logs what changed. Main thread only.
class PermissionController : public std::enable_shared_from_this<PermissionController> {
  struct Token {
    explicit Token() = default;
  };

 public:
  static constexpr double pollInterval = 3;

  // Checks at once, then every pollInterval seconds and each time the
  // application becomes active.
  static std::shared_ptr<PermissionController> start(PermissionEnvironment environment);


  // What the last check found; empty before the first.
  Published<PermissionSet>& granted() { return granted_; }

  // What the last check said of `permission`: what was found, or what is
  // missing. Published with `granted`.
  std::string detail(Permission permission) const;

  // Every capability is there: keys reach us and windows move.
  bool isOperational() const;

  // Checks now; publishes when an answer changed (its sentence included) and
  // logs when a capability came or went.
  void refresh();

  // Another installed copy of the application: the first location that is
  // not ours, or none.
  std::optional<std::string> otherInstall() const;

  PermissionController(Token, PermissionEnvironment environment);

 private:
  void schedulePoll();

  PermissionEnvironment environment_;
  Published<PermissionSet> granted_;
  std::array<std::string, allPermissions.size()> details_;
  std::unique_ptr<DelayedCall> poll_;
};

}  // namespace tavelin::app
