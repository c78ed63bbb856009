#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <tavelin/config.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/MainWindowController.hpp"
#include "controllers/PermissionController.hpp"
#include "controllers/settings/SettingsTab.hpp"
#include "platform/Bundle.hpp"
#include "platform/CopyRequest.hpp"
#include "platform/KeyboardGrab.hpp"
#include "platform/DesktopColorScheme.hpp"
#include "runtime/Core.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class ActionRunner;

// Brings the subsystems up in a fixed order once the application has launched,
// and takes them down, once, at termination.
class AppDelegate {
 public:
  // The settings tabs start-up opens on.
  static constexpr SettingsTab kGeneralTab = SettingsTab::general;
  static constexpr SettingsTab kPermissionsTab = SettingsTab::permissions;

  using ShowSettings = std::function<void(std::optional<SettingsTab> tab)>;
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
    // Said to be still running when the run ends; quitting does not wait.
    ActionRunner* runner = nullptr;
    // Never held past the end of the run.
    KeyboardGrab* keyboardGrab = nullptr;
  };

  explicit AppDelegate(Dependencies dependencies);
  ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The run's first lines, the start line and where the program runs from,
  // written before anything else of the run (the configuration, the
  // permissions) so that a reader of the log sees where each run begins.
  static void writeStartLines(const Bundle& bundle);

  // The chords, registered as early as the start allows; a chord pressed
  // before applicationDidFinishLaunching has run runs it first.
  void registerHotkeys();
  // The rest of the start, once: the look, the typing window, the watched
  // configuration; the hot keys too when registerHotkeys has not run yet.
  void applicationDidFinishLaunching();
  // The shut-down, in its one order; only the first call does anything, so
  // a quit and a lost display may both call it.
  void applicationWillTerminate();
  // Opened again while running: the settings, on whichever tab they last had.
  bool applicationShouldHandleReopen();
  // What another copy of the program asked for.
  void handle(CopyRequest request);

 private:
  void followAppearance();
  void reregisterWhenChordsChange();

  Dependencies deps_;
  std::vector<Subscription> observers_;
  bool hotkeysStarted_ = false;
  bool launched_ = false;
  bool terminated_ = false;
};

// The look an appearance setting gives on a desktop with this preference:
// System takes the desktop's side when it has one.
Appearance resolvedAppearance(Appearance setting, ColorScheme desktop);

// The version text of the start line: the bundle's short version, or "?".
std::string versionText(const Bundle& bundle);

}  // namespace tavelin::app
