#pragma once

#include <memory>

#include "platform/linux/sway/SwayDesktop.hpp"
#include "platform/linux/x11/X11Workspace.hpp"
#include "startup/DesktopSession.hpp"

namespace tavelin::app {

// A sway session: chords, windows, screens and the typing window's place
// come from sway's IPC, and Qt draws on Wayland. Sway shows the typing
// window on the chord itself, so no keyboard is held in between.
class SwayDesktopSession final : public DesktopSession {
 public:
  // Connects to sway on `socketPath`, or says why not.
  static std::expected<std::unique_ptr<DesktopSession>, std::string> start(const std::string& socketPath,
                                                                           MainQueue& main);
  ~SwayDesktopSession() override;

  HotkeyService& hotkeys() override { return sway_->hotkeys(); }
  PermissionProbe& probe() override { return sway_->probe(); }
  Workspace& workspace() override { return sway_->workspace(); }
  WindowControl& windowControl() override { return sway_->windowControl(); }
  Screens& screens() override { return sway_->screens(); }
  KeyboardGrab* keyboardGrab() override { return nullptr; }
  std::optional<KeyEvent> translate(const QKeyEvent& event) override;
  QtTypingWindow::Desktop typingWindowDesktop() override;
  // Nothing asked of the desktop beyond Qt's own request for the keys.
  SettingsWindowView::Desktop settingsWindowDesktop() override { return {}; }
  // No keyboard is held to be watched over.
  void watch(MainQueue&) override {}
  // Qt on Wayland ends the process itself when the compositor goes.
  void onLost(std::function<void(const std::string& sentence)>) override {}

 private:
  explicit SwayDesktopSession(MainQueue& main) : entries_(nullptr, main, 0) {}

  // Installed applications, launching and files, which sway does not know:
  // the X11 workspace's, with no display of its own to read.
  X11Workspace entries_;
  std::unique_ptr<SwayDesktop> sway_;
};

}  // namespace tavelin::app
