#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/linux/sway/SwayWindowControl.hpp"
#include "platform/linux/sway/SwayHotkeyService.hpp"
#include "platform/linux/sway/SwayPermissionProbe.hpp"
#include "platform/linux/sway/SwayScreens.hpp"
#include "platform/linux/sway/SwaySession.hpp"
#include "platform/linux/sway/SwayTypingStage.hpp"
#include "platform/linux/sway/SwayWorkspace.hpp"

namespace tavelin::app {

// Everything of the desktop that sway gives, on one IPC connection: chords,
// the application in front and its windows, screens, the capabilities, and
// the typing window's place.
class SwayDesktop {
 public:
  struct Options {
    std::uint32_t activationId;   // the hot-key id of the activation chord
    std::string typingWindowTitle;
    Workspace& entries;           // installed applications, launching, files
  };

  // A Wayland session (WAYLAND_DISPLAY) with sway answering on SWAYSOCK.
  static bool isSession(const char* waylandDisplay, const char* swaySocket);
  // Connects; the sentence that says why not otherwise.
  static std::expected<std::unique_ptr<SwayDesktop>, std::string> connect(const std::string& socketPath,
                                                                          Options options);

  SwaySession& session() { return *session_; }
  SwayTypingStage& stage() { return stage_; }
  SwayHotkeyService& hotkeys() { return hotkeys_; }
  SwayWorkspace& workspace() { return workspace_; }
  SwayWindowControl& windowControl() { return windowControl_; }
  SwayScreens& screens() { return screens_; }
  SwayPermissionProbe& probe() { return probe_; }

  SwayDesktop(std::unique_ptr<SwaySession> session, Options options);

 private:
  std::unique_ptr<SwaySession> session_;
  SwayTypingStage stage_;
  SwayHotkeyService hotkeys_;
  SwayWorkspace workspace_;
  SwayWindowControl windowControl_;
  SwayScreens screens_;
  SwayPermissionProbe probe_;
};

}  // namespace tavelin::app
