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

class QTimer;

namespace tavelin::app {

// Sway's windows, outputs and workspaces as one reading had them.
struct SwaySnapshot {
  bool answered = false;  // sway replied to all three
  std::vector<SwayWindow> windows;
  std::optional<std::vector<SwayOutput>> outputs;
  std::optional<std::vector<SwayWorkspaceArea>> workspaces;
};

// The desktop as sway tells it: one IPC connection subscribed to window,
// workspace and binding events, the window in focus and the one before it.
//
// The windows, outputs and workspaces are read together, in one exchange,
// and that reading serves until this turn of the event loop ends, a command
// is run or an event comes: an action such as a window move reads them
// several times over, and each exchange waits behind whatever sway is
// drawing. Main thread only.
class SwaySession {
 public:
  // Connects to $SWAYSOCK when this is a Wayland session under sway; the
  // sentence that says why not otherwise.
  static std::expected<std::unique_ptr<SwaySession>, std::string> connect(const std::string& socketPath);
  ~SwaySession();

  std::vector<SwayWindow> windows() { return snapshot().windows; }
  std::optional<SwayWindow> window(std::int64_t id);
  std::expected<void, std::string> command(const std::string& commands);
  // Runs commands whose outcome nobody waits for (see SwayIpc::post).
  void post(const std::string& commands);
  std::expected<std::string, std::string> request(std::uint32_t type, std::string_view payload = {});
  std::optional<std::vector<SwayOutput>> outputs() { return snapshot().outputs; }
  std::optional<std::vector<SwayWorkspaceArea>> workspaces() { return snapshot().workspaces; }
  const SwaySnapshot& snapshot();
  bool answers() { return ipc_->connected() && snapshot().answered; }

  // The window with the keyboard, as the last focus event told; and the last
  // one before it that is not this process's.
  std::optional<SwayWindow> focused() const { return focused_; }
  std::optional<SwayWindow> lastOtherFocused() const { return lastOther_; }

  void onFocus(std::function<void(const SwayWindow&)> observer) { focusObservers_.push_back(std::move(observer)); }
  // Any change of a window: mapped, retitled, focused, moved …; a window's
  // title may come only after it is mapped.
  void onWindow(std::function<void(const SwayWindow&)> observer) { windowObservers_.push_back(std::move(observer)); }
  void onBinding(std::function<void(const std::string& command)> observer) { bindingObservers_.push_back(std::move(observer)); }
  // A window went away.
  void onClose(std::function<void(std::int64_t id)> observer) { closeObservers_.push_back(std::move(observer)); }
  // The configuration was read again, dropping every binding added at run time.
  void onReload(std::function<void()> observer) { reloadObservers_.push_back(std::move(observer)); }

 private:
  explicit SwaySession(std::unique_ptr<SwayIpc> ipc);
  void handle(const IpcMessage& message);
  void focusChanged(const SwayWindow& window);
  void forgetSnapshot() { snapshot_.reset(); }

  std::unique_ptr<SwayIpc> ipc_;
  std::optional<SwaySnapshot> snapshot_;
  std::unique_ptr<QTimer> endOfTurn_;
  std::optional<SwayWindow> focused_;
  std::optional<SwayWindow> lastOther_;
  std::vector<std::function<void(const SwayWindow&)>> focusObservers_;
  std::vector<std::function<void(const SwayWindow&)>> windowObservers_;
  std::vector<std::function<void(const std::string&)>> bindingObservers_;
  std::vector<std::function<void()>> reloadObservers_;
  std::vector<std::function<void(std::int64_t)>> closeObservers_;
};

}  // namespace tavelin::app
