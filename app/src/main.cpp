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
#include <string>

#include "controllers/ActionRunner.hpp"
#include "controllers/AppDelegate.hpp"
#include "controllers/AppLauncher.hpp"
#include "controllers/AppVersion.hpp"
#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/MainWindowController.hpp"
#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/FirstRunDefaults.hpp"
#include "controllers/PermissionController.hpp"
#include "controllers/settings/ApplicationNames.hpp"
#include "controllers/ScriptRunner.hpp"
#include "controllers/WindowManager.hpp"
#include "controllers/settings/SettingsWindowController.hpp"
#include "controllers/terminal/TerminalAdapters.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "platform/linux/posix/InotifyFolderWatch.hpp"
#include "platform/linux/posix/LinuxOperatingSystem.hpp"
#include "platform/linux/posix/NoAppleScriptEngine.hpp"
#include "platform/linux/posix/OldPlaceMove.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"
#include "platform/linux/posix/RuntimeFolder.hpp"
#include "platform/linux/posix/XdgAutostartLoginService.hpp"
#include "platform/linux/qt/CommandLine.hpp"
#include "platform/linux/qt/DisplayLoss.hpp"
#include "platform/linux/qt/LinuxBundle.hpp"
#include "platform/linux/qt/QtDialogs.hpp"
#include "platform/linux/qt/DesktopIcons.hpp"
#include "platform/linux/gio/DesktopApplicationFiles.hpp"
#include "platform/linux/gio/GioDesktopColorScheme.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "platform/linux/qt/QtMainQueue.hpp"
#include "platform/linux/qt/QtPasteboard.hpp"
#include "platform/linux/qt/SingleInstance.hpp"
#include "platform/linux/qt/TerminationSignals.hpp"
#include "platform/linux/qt/XcbCompositing.hpp"
#include "platform/linux/qt/XcbDisplay.hpp"
#include "platform/linux/qt/XcbEventFeed.hpp"
#include "platform/linux/qt/XcbKeyTranslator.hpp"
#include "platform/linux/qt/WaylandKeyTranslator.hpp"
#include "platform/linux/qt/XcbWindowRequests.hpp"
#include "platform/linux/sway/SwayDesktop.hpp"
#include "platform/linux/x11/X11Accessibility.hpp"
#include "platform/linux/gio/GioApplicationRoles.hpp"
#include "platform/linux/gio/GioRoleDesktop.hpp"
#include "platform/linux/x11/X11PermissionProbe.hpp"
#include "platform/linux/x11/X11Screens.hpp"
#include "platform/linux/x11/X11Workspace.hpp"
#include "platform/linux/x11/XcbGrabWatchdog.hpp"
#include "platform/linux/x11/XcbHotkeyService.hpp"
#include "platform/linux/x11/XcbKeyboardGrab.hpp"
#include "runtime/ConfigCheck.hpp"
#include "runtime/Core.hpp"
#include "runtime/Log.hpp"
#include "runtime/Places.hpp"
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
  TerminationSignals::surviveBrokenPipes();
  LinuxBundle bundle;
  const Places places = Places::current();
  // The command line first: --help, --version and --check need no display
  // and never reach a running copy.
  const CommandLine command =
      CommandLine::parse(argc, argv, QString::fromStdString("Tavelin " + versionText(bundle)),
                         {QString::fromLocal8Bit(places.config.c_str()), QString::fromLocal8Bit(places.log.c_str())});
  switch (command.request) {
    case CommandLine::Request::run: break;
    case CommandLine::Request::check: {
      const ConfigCheck::Report report = ConfigCheck::of(command.file.toLocal8Bit().toStdString());
      std::fputs(report.text.c_str(), stdout);
      return report.status;
    }
    case CommandLine::Request::mistake: std::fputs(command.text.toLocal8Bit().constData(), stderr); return 2;
    default: std::fputs(command.text.toLocal8Bit().constData(), stdout); return 0;
  }

  // Under sway its IPC gives the chords, the windows and the screens, and Qt
  // draws on Wayland; X11 otherwise.
  const bool onSway = SwayDesktop::isSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("SWAYSOCK"));
  if (onSway && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "wayland");
  if (const auto prepared = XcbDisplay::prepare(); !prepared) {
    std::fputs(("tavelin: " + prepared.error() + "\n").c_str(), stderr);
    return 1;
  }
  QApplication::setApplicationName(QStringLiteral("Tavelin"));
  QApplication::setApplicationVersion(QString::fromStdString(bundle.shortVersion().value_or("?")));
  QApplication::setDesktopFileName(QString::fromLatin1(LinuxBundle::kIdentifier));
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  // The lock and the socket of the running copy need a folder nobody else
  // can write to; without one there is no telling who answers.
  if (const auto runtime = prepareRuntimeFolder(places.runtime); !runtime) {
    std::fputs(("tavelin: " + runtime.error() + "\n").c_str(), stderr);
    return 1;
  }
  // One copy per user and display: a running one is asked to show its
  // settings, one that does not answer is left alone.
  SingleInstance instance(QString::fromLocal8Bit(places.runtime.c_str()), SingleInstance::displayKey());
  const SingleInstance::Role role = instance.claim();
  if (role == SingleInstance::Role::secondary) {
    std::fputs("tavelin: already running; asked it to show its settings.\n", stderr);
    return 0;
  }
  if (role == SingleInstance::Role::unanswered) {
    const std::string pid = instance.holder() ? " (pid " + std::to_string(*instance.holder()) + ")" : "";
    std::fputs(("tavelin: a copy already runs on this display" + pid + " but did not answer; leaving it be.\n").c_str(),
               stderr);
    return 1;
  }

  const auto display = XcbDisplay::ofApplication();
  if (!display && !onSway) {
    std::fputs(("tavelin: " + display.error() + "\n").c_str(), stderr);
    return 1;
  }
  xcb_connection_t* connection = display ? display->connection : nullptr;
  const int screenNumber = display ? display->screenNumber : 0;
  // Files where an earlier version kept them move to their places now: the
  // log before its first line, the configuration before it is read.
  const auto logMove = OldPlaceMove::of(places.oldLog, places.log, "log", OldPlaceMove::IfStuck::useNew);
  const auto configMove =
      OldPlaceMove::of(places.oldConfig, places.config, "config", OldPlaceMove::IfStuck::useOld, true);
  AppDelegate::writeStartLines(bundle);
  for (const OldPlaceMove* move : {&logMove, &configMove}) {
    if (!move->sentence.empty()) (move->outcome == OldPlaceMove::Outcome::failed ? Log::warn : Log::info)(move->sentence);
  }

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
  std::optional<XcbHotkeyService> xcbHotkeys;
  if (connection) xcbHotkeys.emplace(connection, display->root);
  X11Workspace x11Workspace(connection, screenNumber);
  x11Workspace.setActivateSelf(XcbWindowRequests::activateOwnWindow);
  X11Accessibility x11Accessibility(connection, screenNumber);
  X11Screens x11Screens(connection, screenNumber);
  std::unique_ptr<SwayDesktop> sway;
  if (onSway) {
    auto connected = SwayDesktop::connect(*environment("SWAYSOCK"), {HotkeyController::kActivationId,
                                                                     QtTypingWindow::kTitle, x11Workspace});
    if (!connected) {
      std::fputs(("tavelin: " + connected.error() + "\n").c_str(), stderr);
      return 1;
    }
    sway = std::move(*connected);
  }
  HotkeyService& hotkeyService = sway ? static_cast<HotkeyService&>(sway->hotkeys()) : *xcbHotkeys;
  X11PermissionProbe x11Probe(connection, hotkeyService,
                              {.screenNumber = screenNumber, .wayland = environment("WAYLAND_DISPLAY").has_value()});
  PermissionProbe& probe = sway ? static_cast<PermissionProbe&>(sway->probe()) : x11Probe;
  Workspace& workspace = sway ? static_cast<Workspace&>(sway->workspace()) : x11Workspace;
  Accessibility& accessibility = sway ? static_cast<Accessibility&>(sway->accessibility()) : x11Accessibility;
  Screens& screens = sway ? static_cast<Screens&>(sway->screens()) : x11Screens;
  XcbKeyTranslator keys(connection);
  // Keys typed between the chord and the typing window taking them.
  XcbKeyboardGrab keyboardGrab(connection, display ? display->root : 0, [&keys](std::uint32_t keycode, std::uint32_t state) {
    return keys.translate(keycode, state);
  });
  // A chord freezes the keyboard and the typing window holds it: a stalled
  // main thread must not keep it from every other application. It watches
  // once start-up is done, which is no stall however long it takes.
  std::optional<XcbGrabWatchdog> watchdog;
  XcbEventFeed feed;
  // A chord's own keys are the hot keys'; the held keyboard takes the rest.
  feed.add([&xcbHotkeys, &keyboardGrab](const xcb_generic_event_t* event) {
    return (xcbHotkeys && xcbHotkeys->handleEvent(event)) || keyboardGrab.handleEvent(event);
  });
  // The workspace only looks at events: none is kept from Qt.
  feed.add([&x11Workspace](const xcb_generic_event_t* event) {
    x11Workspace.handleEvent(event);
    return false;
  });
  feed.add([&keys](const xcb_generic_event_t* event) { return keys.handleEvent(event); });

  // A configuration that cannot even be saved afresh has been shown to the
  // user by the core; there is nothing to run on.
  // A first start names the applications that do each job on this desktop.
  const GioRoleDesktop roleDesktop;
  const GioApplicationRoles applicationRoles(roleDesktop);
  const auto started = Core::start({.main = main, .folders = folders, .dialogs = dialogs, .files = files,
                                    .path = configMove.inUse,
                                    .defaults = [&applicationRoles] { return firstRunDefaults(applicationRoles); }});
  if (!started) {
    Log::endSession();
    instance.release();
    return 1;
  }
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

  // Ctrl+Q quits from any window of ours, the typing window included, which
  // passes it on.
  QAction quit(QStringLiteral("Quit"));
  quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit.setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(&quit, &QAction::triggered, &application, &QCoreApplication::quit, Qt::QueuedConnection);

  // The typing window.
  const auto translate = [&keys, onSway](const QKeyEvent& event) {
    return onSway ? WaylandKeyTranslator::translate(event) : keys.translate(event);
  };
  QtKeyMonitors keyMonitors(translate);
  QtTypingWindow::Desktop typingDesktop{
      .activate = [](std::uint64_t window) { XcbWindowRequests::activate(static_cast<std::uint32_t>(window)); },
      .compositing = [] { return XcbCompositing::managerRunning(); },
      .setBackground = [](std::uint64_t window, const QImage& frame) {
        XcbWindowRequests::setBackground(static_cast<std::uint32_t>(window), frame);
      },
      .stage = std::nullopt};
  // Under sway the window waits in the scratchpad and the chord brings it out.
  if (sway) {
    SwayTypingStage& stage = sway->stage();
    typingDesktop = {.activate = nullptr, .compositing = [] { return true; }, .setBackground = nullptr,
                     .stage = QtTypingWindow::Desktop::Stage{[&stage] { return stage.hasKeys(); }, [&stage] { stage.stow(); },
                                                             [&stage] { stage.present(); }, [&stage] { stage.center(); },
                                                             [&stage](std::function<void()> lost) {
                                                               stage.onFocusLost(std::move(lost));
                                                             }}};
  }
  QtTypingWindowFactory windows(*core, {&quit}, typingDesktop);
  const auto typingWindow = MainWindowController::make(
      {*core, workspace, main, keyMonitors, windows, run, showSettings, &screens, sway ? nullptr : &keyboardGrab,
       [&quit] { quit.trigger(); }});

  // The settings window: built on its first show, brought forward with the
  // keys like the typing window.
  LinuxOperatingSystem operatingSystem;
  QtPasteboard pasteboard;
  // The Terminal pane adds applications found on disk and shows their icons;
  // the Permissions pane follows the permission controller.
  DesktopApplicationFiles applicationFiles;
  // Applications by the names their entries give them.
  const ActionDraft::DisplayName shownNames = applicationNames(workspace);
  SettingsPanes panes({.about = {*core, bundle, operatingSystem, workspace, main, pasteboard, Log::fileURL(),
                                 environment("HOME").value_or("")},
                       .terminal = TerminalPane::Environment{
                           .model = {.core = *core, .workspace = workspace, .applicationFiles = applicationFiles,
                                     .bundle = bundle, .dialogs = dialogs, .main = main, .run = run},
                           .icon = DesktopIcons::iconAt},
                       .permissions = PermissionsPane::Environment{*permissions},
                       // The General, Sequences and Global keys panes.
                       .general = {{*core, *loginItem, hotkeys, keyMonitors, main, dialogs, workspace}},
                       .sequences = {{*core, main, dialogs, shownNames}},
                       .global = {{*core, hotkeys, keyMonitors, main, dialogs, shownNames}},
                       .translate = translate});
  QtSettingsWindowFactory settingsWindows(
      panes, {&quit},
      {.activate = [](std::uint64_t window) { XcbWindowRequests::activate(static_cast<std::uint32_t>(window)); }});
  settingsWindow = SettingsWindowController::make(
      {*core, workspace, keyMonitors, settingsWindows, [&typingWindow] {
         if (typingWindow->isVisible()) typingWindow->hide(false);
       }});

  // What the System appearance follows: the desktop's dark or light choice
  // where it publishes one, else the toolkit's palette.
  GioDesktopColorScheme colorScheme;
  if (const auto source = colorScheme.source()) Log::info("The System appearance follows " + *source + ".");
  AppDelegate delegate({bundle, *core, *typingWindow, hotkeys, *permissions, showSettings, setAppearance, colorScheme});

  // The tray icon and its panel: the typing window, the settings (on a tab
  // or on the one they show), opening at login and quitting.
  const auto panelModel = MenuBarPanelModel::make(
      {.core = *core, .permissions = *permissions, .login = *loginItem, .workspace = workspace, .main = main,
       .keyMonitors = keyMonitors,
       .showTypingWindow = [&typingWindow] { typingWindow->showFromMenuBar(); },
       .showSettings = [&showSettings](std::optional<SettingsTab> tab) {
         showSettings(tab ? std::optional<int>(rawValue(*tab)) : std::nullopt);
       },
       .terminate = [] { QCoreApplication::quit(); },
       .hotkeys = &hotkeys});
  std::unique_ptr<MenuBarPanel> panel;
  TrayIcon tray(*panelModel, [&]() -> MenuBarPanel& {
    if (!panel) {
      panel = std::make_unique<MenuBarPanel>(
          MenuBarPanel::Environment{panelModel, *core, *permissions, *loginItem,
                                    QString::fromStdString(AppVersion::read(bundle).shortVersion),
                                    [&workspace](const std::string& url) { workspace.openURL(url); }});
    }
    return *panel;
  });

  instance.onReopen([&delegate] { delegate.applicationShouldHandleReopen(); });
  instance.onWarning([](const std::string& sentence) { Log::warn(sentence); });
  TerminationSignals signals([] { QCoreApplication::quit(); });
  // Qt ends the process at once when the X server goes away: say so, and
  // end the run as a quit would.
  DisplayLoss displayLoss(connection, qEnvironmentVariable("DISPLAY").toStdString(),
                          [&delegate, &instance, &keyboardGrab, &runner](const std::string& sentence) {
                            Log::error(sentence);
                            runner.logStillRunning();
                            delegate.applicationWillTerminate();
                            keyboardGrab.release();
                            instance.release();
                          });
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate, &keyboardGrab, &runner] {
    runner.logStillRunning();  // before the stop line; quitting does not wait for them
    delegate.applicationWillTerminate();
    keyboardGrab.release();  // the keyboard never outlives the window that asked for it
  });
  QTimer::singleShot(0, &application, [&] {
    delegate.applicationDidFinishLaunching();
    tray.show();
    watchdog.emplace(connection, main, [](const std::string& sentence) { Log::warn(sentence); });
    if (role == SingleInstance::Role::alone) {
      Log::warn("No single-instance lock (" + instance.problem().value_or("") +
                "); a second copy could start beside this one.");
    } else if (instance.problem()) {
      Log::warn("A second copy will not reach this one: " + *instance.problem() + ".");
    }
    if (!signals.installed()) Log::warn("SIGTERM, SIGINT, SIGHUP and the like will end Tavelin without its stop line, and a closed output may end it at once.");
  });

  const int status = QApplication::exec();

  // Shut-down has run and the log holds every line. Shared instances live
  // for the process, and a command still running in the background must not
  // hold the exit, so leave without tearing the object graph down.
  instance.release();
  std::fflush(nullptr);
  std::_Exit(status);
}
