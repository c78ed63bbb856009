#pragma once

#include <QKeyEvent>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/WindowControl.hpp"
#include "platform/Environment.hpp"
#include "platform/HotkeyService.hpp"
#include "platform/KeyEvent.hpp"
#include "platform/KeyboardGrab.hpp"
#include "platform/MainQueue.hpp"
#include "platform/PermissionProbe.hpp"
#include "platform/Screens.hpp"
#include "platform/Workspace.hpp"
#include "ui/QtTypingWindow.hpp"
#include "ui/settings/SettingsWindowView.hpp"

namespace tavelin::app {

// The desktop session's side of the platform: chords, the keyboard, other
// applications and their windows, screens, and what our own windows need of
// the display server. Everything else of the program is the same on every
// session; this is the one place where the kind of session decides.
class DesktopSession {
 public:
  virtual ~DesktopSession() = default;

  // Chooses the session before the application object exists (Qt needs its
  // platform by then), or says why there is none to run on.
  static std::expected<void, std::string> prepare();
  // The session's objects, once the application object exists; `main`
  // outlives them.
  static std::expected<std::unique_ptr<DesktopSession>, std::string> start(const Environment& environment,
                                                                           MainQueue& main);

  virtual HotkeyService& hotkeys() = 0;
  virtual PermissionProbe& probe() = 0;
  virtual Workspace& workspace() = 0;
  virtual WindowControl& windowControl() = 0;
  virtual Screens& screens() = 0;
  // Holds the keyboard between a chord and the typing window taking the
  // keys; none where the desktop shows the window on the chord itself.
  virtual KeyboardGrab* keyboardGrab() = 0;
  // A key press reaching one of our windows, as the logic reads keys.
  virtual std::optional<KeyEvent> translate(const QKeyEvent& event) = 0;
  virtual QtTypingWindow::Desktop typingWindowDesktop() = 0;
  virtual SettingsWindowView::Desktop settingsWindowDesktop() = 0;

  // What watches the session once start-up is done, reporting on `main`.
  virtual void watch(MainQueue& main) = 0;
  // Runs `lost` with a sentence if the display goes away under the program,
  // which then ends at once.
  virtual void onLost(std::function<void(const std::string& sentence)> lost) = 0;
};

}  // namespace tavelin::app
