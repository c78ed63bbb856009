#pragma once

#include <memory>

#include "platform/Bundle.hpp"
#include "platform/DesktopColorScheme.hpp"
#include "platform/linux/foreign/NoAppleScriptEngine.hpp"
#include "platform/linux/gio/DesktopApplicationFiles.hpp"
#include "platform/linux/gio/GioApplicationRoles.hpp"
#include "platform/linux/gio/GioDesktopColorScheme.hpp"
#include "platform/linux/gio/GioRoleDesktop.hpp"
#include "platform/linux/posix/InotifyFolderWatch.hpp"
#include "platform/linux/posix/LinuxOperatingSystem.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"
#include "platform/linux/posix/XdgAutostartLoginService.hpp"
#include "platform/linux/qt/QtDialogs.hpp"
#include "platform/linux/qt/QtMainQueue.hpp"
#include "platform/linux/qt/QtPasteboard.hpp"

namespace tavelin::app {

// The system's services that are the same whatever the desktop session:
// the loop, files, processes, dialogs, desktop entries. The main queue comes
// first, so it outlives everything that posts to it.
struct SystemServices {
  explicit SystemServices(const Bundle& bundle)
      : loginService(bundle.bundleIdentifier(), bundle.path(), environment) {}

  QtMainQueue main;
  QtDialogs dialogs;
  const Environment environment = processEnvironment();
  PosixFiles files;
  PosixProcesses processes;
  InotifyFolderWatch folders{main};
  NoAppleScriptEngine scriptEngine;
  XdgAutostartLoginService loginService;
  LinuxOperatingSystem operatingSystem;
  QtPasteboard pasteboard;
  // The Terminal pane adds applications found on disk.
  DesktopApplicationFiles applicationFiles;
  // What the System appearance follows: the desktop's dark or light choice
  // where it publishes one, else the toolkit's palette.
  DeferredColorScheme colorScheme{[] { return std::make_unique<GioDesktopColorScheme>(); }};
  // A first start names the applications that do each job on this desktop.
  const GioRoleDesktop roleDesktop;
  const GioApplicationRoles applicationRoles{roleDesktop};
};

}  // namespace tavelin::app
