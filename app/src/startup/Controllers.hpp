#pragma once

#include <memory>

#include "controllers/ActionRunner.hpp"
#include "controllers/AppLauncher.hpp"
#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/PermissionController.hpp"
#include "controllers/ScriptRunner.hpp"
#include "controllers/WindowManager.hpp"
#include "controllers/terminal/TerminalAdapters.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "runtime/Core.hpp"
#include "startup/DesktopSession.hpp"
#include "startup/SystemServices.hpp"

namespace tavelin::app {

// What the program does, on the system and the session: running actions,
// the chords, the permissions and opening at login.
struct Controllers {
  Controllers(Core& core, const Bundle& bundle, SystemServices& system, DesktopSession& session);

  WindowManager windowManager;
  ScriptRunner scripts;
  TerminalLaunch launch;
  TerminalAdapters terminals;
  AppLauncher apps;
  ActionRunner runner;
  RunAction run;
  HotkeyController hotkeys;
  std::shared_ptr<PermissionController> permissions;
  std::shared_ptr<LoginItem> loginItem;
};

}  // namespace tavelin::app
