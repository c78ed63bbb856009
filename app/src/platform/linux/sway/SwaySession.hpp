#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/sway/SwayIpc.hpp"
#include "platform/linux/sway/SwayTree.hpp"

namespace tavelin::app {

// The desktop as sway tells it: one IPC connection subscribed to window,
// workspace and binding events, the window in focus and the one before it.
// Main thread only.
class SwaySession {
 public:
  // Connects to $SWAYSOCK when this is a Wayland session under sway; the
  // sentence that says why not otherwise.
  static std::expected<std::unique_ptr<SwaySession>, std::string> connect(const std::string& socketPath);

  std::vector<SwayWindow> windows();
  std::optional<SwayWindow> window(std::int64_t id);
  std::expected<void, std::string> command(const std::string& commands) { return ipc_->command(commands); }
  std::expected<std::string, std::string> request(std::uint32_t type, std::string_view payload = {}) {
    return ipc_->request(type, payload);
  }
  std::optional<std::vector<SwayOutput>> outputs();
  std::optional<std::vector<SwayWorkspaceArea>> workspaces();
  bool answers();

  // The window with the keyboard, as the last focus event told; and the last
  // one before it that is not this process's.
  std::optional<SwayWindow> focused() const { return focused_; }
  std::optional<SwayWindow> lastOtherFocused() const { return lastOther_; }

  void onFocus(std::function<void(const SwayWindow&)> observer) { focusObservers_.push_back(std::move(observer)); }
  // Any change of a window: mapped, retitled, focused, moved …; a window's
  // title may come only after it is mapped.
  void onWindow(std::function<void(const SwayWindow&)> observer) { windowObservers_.push_back(std::move(observer)); }
  void onBinding(std::function<void(const std::string& command)> observer) { bindingObservers_.push_back(std::move(observer)); }
  // The configuration was read again, dropping every binding added at run time.
  void onReload(std::function<void()> observer) { reloadObservers_.push_back(std::move(observer)); }

 private:
  explicit SwaySession(std::unique_ptr<SwayIpc> ipc);
  void handle(const IpcMessage& message);
  void focusChanged(const SwayWindow& window);

  std::unique_ptr<SwayIpc> ipc_;
  std::optional<SwayWindow> focused_;
  std::optional<SwayWindow> lastOther_;
  std::vector<std::function<void(const SwayWindow&)>> focusObservers_;
  std::vector<std::function<void(const SwayWindow&)>> windowObservers_;
  std::vector<std::function<void(const std::string&)>> bindingObservers_;
  std::vector<std::function<void()>> reloadObservers_;
};

}  // namespace tavelin::app
