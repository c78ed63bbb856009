#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <tavelin/config.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/MainWindowController.hpp"
#include "controllers/PermissionController.hpp"
#include "platform/Bundle.hpp"
#include "platform/DesktopColorScheme.hpp"
#include "runtime/Core.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

// Brings the subsystems up in a fixed order once the application has launched,
// and takes them down at termination.
class AppDelegate {
 public:
  // The settings window's tabs, by number.
  static constexpr int kGeneralTab = 0;
  static constexpr int kPermissionsTab = 4;

  using ShowSettings = std::function<void(std::optional<int> tab)>;
  // The look to draw in: Dark or Light, or System for the toolkit's own
  // palette where neither the settings nor the desktop choose.
  using SetAppearance = std::function<void(Appearance)>;

  struct Dependencies {
    const Bundle& bundle;
    Core& core;
    MainWindowController& mainWindow;
    HotkeyController& hotkeys;
    PermissionController& permissions;
    ShowSettings showSettings;
    SetAppearance setAppearance;
    // What "System" follows.
    DesktopColorScheme& desktopScheme;
  };

  explicit AppDelegate(Dependencies dependencies);
  ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The run's first lines, the start line and where the program runs from,
  // written before anything else of the run (the configuration, the
  // permissions) so that a reader of the log sees where each run begins.
  static void writeStartLines(const Bundle& bundle);

  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  // Opened again while running: the settings, on whichever tab they last had.
  bool applicationShouldHandleReopen();

 private:
  void followAppearance();
  void reregisterWhenChordsChange();

  Dependencies d_;
  std::vector<Subscription> observers_;
};

// The look an appearance setting gives on a desktop with this preference:
// System takes the desktop's side when it has one.
Appearance resolvedAppearance(Appearance setting, ColorScheme desktop);

// The version text of the start line: the bundle's short version, or "?".
std::string versionText(const Bundle& bundle);

}  // namespace tavelin::app
