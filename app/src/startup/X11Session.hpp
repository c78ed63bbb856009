#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>

#include "platform/linux/qt/DisplayLoss.hpp"
#include "platform/linux/qt/XcbDisplay.hpp"
#include "platform/linux/qt/XcbEventFeed.hpp"
#include "platform/linux/qt/XcbKeyTranslator.hpp"
#include "platform/linux/x11/X11WindowControl.hpp"
#include "platform/linux/x11/X11PermissionProbe.hpp"
#include "platform/linux/x11/X11Screens.hpp"
#include "platform/linux/x11/X11Workspace.hpp"
#include "platform/linux/x11/XcbGrabWatchdog.hpp"
#include "platform/linux/x11/XcbHotkeyService.hpp"
#include "platform/linux/x11/XcbKeyboardGrab.hpp"
#include "startup/DesktopSession.hpp"

namespace tavelin::app {

// An X11 session (XWayland included) on Qt's own X connection: one owner for
// the event feed, the chords' grabs, the keyboard grab and the key
// translator, and for the desktop services reading the same connection.
class X11Session final : public DesktopSession {
 public:
  X11Session(const XcbDisplay& display, const Environment& environment, MainQueue& main);
  ~X11Session() override;

  HotkeyService& hotkeys() override { return hotkeys_; }
  PermissionProbe& probe() override { return probe_; }
  Workspace& workspace() override { return workspace_; }
  WindowControl& windowControl() override { return windowControl_; }
  Screens& screens() override { return screens_; }
  KeyboardGrab* keyboardGrab() override { return &keyboardGrab_; }
  std::optional<KeyEvent> translate(const QKeyEvent& event) override { return keys_.translate(event); }
  QtTypingWindow::Desktop typingWindowDesktop() override;
  SettingsWindowView::Desktop settingsWindowDesktop() override;
  void watch(MainQueue& main) override;
  void onLost(std::function<void(const std::string& sentence)> lost) override;

 private:
  xcb_connection_t* connection_;
  XcbHotkeyService hotkeys_;
  X11PermissionProbe probe_;
  X11Workspace workspace_;
  X11WindowControl windowControl_;
  X11Screens screens_;
  XcbKeyTranslator keys_;
  // Keys typed between the chord and the typing window taking them.
  XcbKeyboardGrab keyboardGrab_;
  XcbEventFeed feed_;
  // A chord freezes the keyboard and the typing window holds it: a stalled
  // main thread must not keep it from every other application.
  std::optional<XcbGrabWatchdog> watchdog_;
  std::optional<DisplayLoss> displayLoss_;
};

}  // namespace tavelin::app
