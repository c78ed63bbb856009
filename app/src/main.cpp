// The process: the Qt application, the real desktop on Qt's X connection,
// the core and the controllers, then the event loop. Start-up proper is the
// application delegate's, once the loop runs.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTimer>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "controllers/ActionRunner.hpp"
#include "controllers/AppDelegate.hpp"
#include "controllers/AppLauncher.hpp"
#include "controllers/AppVersion.hpp"
#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/MainWindowController.hpp"
#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/PermissionController.hpp"
#include "controllers/ScriptRunner.hpp"
#include "controllers/WindowManager.hpp"
#include "controllers/settings/SettingsWindowController.hpp"
#include "controllers/terminal/TerminalAdapters.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "platform/linux/posix/InotifyFolderWatch.hpp"
#include "platform/linux/posix/LinuxOperatingSystem.hpp"
#include "platform/linux/posix/NoAppleScriptEngine.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"
#include "platform/linux/posix/XdgAutostartLoginService.hpp"
#include "platform/linux/qt/LinuxBundle.hpp"
#include "platform/linux/qt/QtDialogs.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "platform/linux/qt/QtMainQueue.hpp"
#include "platform/linux/qt/QtPasteboard.hpp"
#include "platform/linux/qt/SingleInstance.hpp"
#include "platform/linux/qt/TerminationSignals.hpp"
#include "platform/linux/qt/XcbCompositing.hpp"
#include "platform/linux/qt/XcbDisplay.hpp"
#include "platform/linux/qt/XcbEventFeed.hpp"
#include "platform/linux/qt/XcbKeyTranslator.hpp"
#include "platform/linux/qt/XcbWindowRequests.hpp"
#include "platform/linux/x11/X11Accessibility.hpp"
#include "platform/linux/x11/X11PermissionProbe.hpp"
#include "platform/linux/x11/X11Screens.hpp"
#include "platform/linux/x11/X11Workspace.hpp"
#include "platform/linux/x11/XcbHotkeyService.hpp"
#include "runtime/Core.hpp"
#include "runtime/Log.hpp"
#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/QtTypingWindowFactory.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/MenuBarPanel.hpp"
#include "ui/TrayIcon.hpp"
#include "ui/settings/QtSettingsWindowFactory.hpp"
#include "ui/settings/SettingsPanes.hpp"

using namespace tavelin;
using namespace tavelin::app;

int main(int argc, char** argv) {
  if (const auto prepared = XcbDisplay::prepare(); !prepared) {
    std::fputs(("tavelin: " + prepared.error() + "\n").c_str(), stderr);
    return 1;
  }
  LinuxBundle bundle;
  QApplication::setApplicationName(QStringLiteral("Tavelin"));
  QApplication::setApplicationVersion(QString::fromStdString(bundle.shortVersion().value_or("?")));
  QApplication::setDesktopFileName(QString::fromLatin1(LinuxBundle::kIdentifier));
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  SingleInstance instance(SingleInstance::defaultSocketPath());
  const SingleInstance::Role role = instance.claim();
  if (role == SingleInstance::Role::secondary) {
    std::fputs("tavelin: already running; asked it to show its settings.\n", stderr);
    return 0;
  }

  const auto display = XcbDisplay::ofApplication();
  if (!display) {
    std::fputs(("tavelin: " + display.error() + "\n").c_str(), stderr);
    return 1;
  }
  xcb_connection_t* connection = display->connection;
  const int screenNumber = display->screenNumber;

  House::registerFonts();
  QApplication::setStyle(new HouseStyle);
  QApplication::setWindowIcon(TrayIcon::mark());

  // The platform: Qt's loop and windows, the real desktop on Qt's connection.
  QtMainQueue main;
  QtDialogs dialogs;
  const Environment environment = processEnvironment();
  PosixFiles files;
  PosixProcesses processes;
  InotifyFolderWatch folders(main);
  NoAppleScriptEngine appleScript;
  XdgAutostartLoginService loginService(bundle.bundleIdentifier(), bundle.path(), environment);
  XcbHotkeyService hotkeyService(connection, display->root);
  X11PermissionProbe probe(connection, hotkeyService);
  X11Workspace workspace(connection, screenNumber);
  workspace.setActivateSelf(XcbWindowRequests::activateOwnWindow);
  X11Accessibility accessibility(connection, screenNumber);
  X11Screens screens(connection, screenNumber);
  XcbKeyTranslator keys(connection);
  XcbEventFeed feed;
  feed.add([&hotkeyService](const xcb_generic_event_t* event) { return hotkeyService.handleEvent(event); });
  // The workspace only looks at events: none is kept from Qt.
  feed.add([&workspace](const xcb_generic_event_t* event) {
    workspace.handleEvent(event);
    return false;
  });
  feed.add([&keys](const xcb_generic_event_t* event) { return keys.handleEvent(event); });

  // A configuration that cannot even be saved afresh has been shown to the
  // user by the core; there is nothing to run on.
  const auto started = Core::start({.main = main, .folders = folders, .dialogs = dialogs, .files = files});
  if (!started) return 1;
  const std::shared_ptr<Core> core = *started;

  // The controllers.
  WindowManager windowManager(workspace, accessibility, screens);
  ScriptRunner scripts(main, processes, appleScript, environment);
  TerminalLaunch launch(main, workspace, processes, TerminalLaunch::System::of(environment, files));
  TerminalAdapters terminals(launch, scripts);
  AppLauncher apps(workspace, main, [environment] { return environment("HOME").value_or(""); });
  apps.observeActivations();
  ActionRunner runner(scripts, apps, windowManager, terminals, [&core] { return core->settings().terminal; });
  RunAction run = [&runner](const KeyAction& action, RunningApplicationRef target, ActionRunner::Completion done) {
    runner.run(action, std::move(target), std::move(done));
  };
  HotkeyController hotkeys(hotkeyService, workspace, run);
  const auto permissions = PermissionController::start({probe, workspace, bundle, main});
  const auto loginItem = LoginItem::start(loginService, workspace);
  // The settings window is made below, once the typing window it takes down
  // is there; every request to show it comes after start-up.
  std::shared_ptr<SettingsWindowController> settingsWindow;
  const auto showSettings = [&settingsWindow](std::optional<int> tab) {
    if (settingsWindow) settingsWindow->show(tab ? settingsTab(*tab) : std::nullopt);
  };

  // ⌘Q quits from any window of ours, the typing window included, which
  // passes it on.
  QAction quit(QStringLiteral("Quit"));
  quit.setShortcut(QKeySequence(Qt::META | Qt::Key_Q));
  quit.setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(&quit, &QAction::triggered, &application, &QCoreApplication::quit, Qt::QueuedConnection);

  // The typing window.
  QtKeyMonitors keyMonitors([&keys](const QKeyEvent& event) { return keys.translate(event); });
  QtTypingWindowFactory windows(
      *core, {&quit},
      {.activate = [](std::uint64_t window) { XcbWindowRequests::activate(static_cast<std::uint32_t>(window)); },
       .compositing = [] { return XcbCompositing::managerRunning(); }});
  const auto typingWindow = MainWindowController::make(
      {*core, workspace, main, keyMonitors, windows, run, showSettings, &screens});

  // The settings window: built on its first show, brought forward with the
  // keys like the typing window.
  LinuxOperatingSystem operatingSystem;
  QtPasteboard pasteboard;
  SettingsPanes panes({.about = {*core, bundle, operatingSystem, workspace, main, pasteboard, Log::fileURL(),
                                 environment("HOME").value_or("")},
                       // The General, Sequences and Global keys panes.
                       .general = {{*core, *loginItem, hotkeys, keyMonitors, main, dialogs, workspace}},
                       .sequences = {{*core, main, dialogs, {}}},
                       .global = {{*core, hotkeys, keyMonitors, main, dialogs, {}}},
                       .translate = [&keys](const QKeyEvent& e) { return keys.translate(e); }});
  QtSettingsWindowFactory settingsWindows(
      panes, {&quit},
      {.activate = [](std::uint64_t window) { XcbWindowRequests::activate(static_cast<std::uint32_t>(window)); }});
  settingsWindow = SettingsWindowController::make(
      {*core, workspace, keyMonitors, settingsWindows, [&typingWindow] {
         if (typingWindow->isVisible()) typingWindow->hide(false);
       }});

  AppDelegate delegate({bundle, *core, *typingWindow, hotkeys, *permissions, showSettings, setAppearance});

  // The tray icon and its panel: the typing window, the settings (on a tab
  // or on the one they show), opening at login and quitting.
  const auto panelModel = MenuBarPanelModel::make(
      {.core = *core, .permissions = *permissions, .login = *loginItem, .workspace = workspace, .main = main,
       .keyMonitors = keyMonitors,
       .showTypingWindow = [&typingWindow] { typingWindow->showFromMenuBar(); },
       .showSettings = [&showSettings](std::optional<SettingsTab> tab) {
         showSettings(tab ? std::optional<int>(rawValue(*tab)) : std::nullopt);
       },
       .terminate = [] { QCoreApplication::quit(); }});
  MenuBarPanel panel({panelModel, *core, *permissions, *loginItem,
                      QString::fromStdString(AppVersion::read(bundle).shortVersion),
                      [&workspace](const std::string& url) { workspace.openURL(url); }});
  TrayIcon tray(*permissions, panel);

  instance.onReopen([&delegate] { delegate.applicationShouldHandleReopen(); });
  TerminationSignals signals([] { QCoreApplication::quit(); });
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
  QTimer::singleShot(0, &application, [&] {
    delegate.applicationDidFinishLaunching();
    tray.show();
    if (role == SingleInstance::Role::alone) {
      Log::warn("No single-instance socket at " + SingleInstance::defaultSocketPath().toStdString() +
                "; a second copy will not find this one.");
    }
    if (!signals.installed()) Log::warn("SIGTERM and SIGINT will end Tavelin without its stop line.");
  });

  const int status = QApplication::exec();

  // Shut-down has run and the log holds every line. Shared instances live
  // for the process, and a command still running in the background must not
  // hold the exit, so leave without tearing the object graph down.
  instance.release();
  std::fflush(nullptr);
  std::_Exit(status);
}
