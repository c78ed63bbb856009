/*
 * Builds every window object in the order the members are declared, each from what earlier ones
 * already hold. The key monitors translate through the session, the typing window controller feeds
 * the settings controller, and the panel model drives the tray. Lambdas capture this to reach
 * typingWindow, showSettings and quit. They call into members that are set only as construction
 * proceeds, and are valid only while this Windows lives. After the members, Ctrl+Q is bound to
 * quit the application.
 */
#include "startup/Windows.hpp"

#include <QApplication>
#include <QKeySequence>

#include "controllers/AppVersion.hpp"
#include "controllers/settings/ApplicationNames.hpp"
#include "platform/linux/qt/DesktopIcons.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

// quit comes first among the members, so its address can be handed to both window factories below.
Windows::Windows(Core& core, const Bundle& bundle, SystemServices& system, DesktopSession& session,
                 Controllers& controllers)
    : quit(QStringLiteral("Quit")),
      keyMonitors([&session](const QKeyEvent& event) { return session.translate(event); }),
      typingWindows(core, {&quit}, session.typingWindowDesktop()),
      typingWindow(MainWindowController::make(
          {core, session.workspace(), system.main, keyMonitors, typingWindows, controllers.run,
           [this](std::optional<SettingsTab> tab) { showSettings(tab); }, &session.screens(),
           session.keyboardGrab(), [this] { quit.trigger(); }})),
      shownNames(applicationNames(session.workspace())),
      panes({.about = {core, bundle, system.operatingSystem, session.workspace(), system.main, system.pasteboard,
                       Log::fileURL(), system.environment("HOME").value_or("")},
             .terminal = TerminalPane::Environment{
                 .model = {.core = core, .workspace = session.workspace(),
                           .applicationFiles = system.applicationFiles, .bundle = bundle, .dialogs = system.dialogs,
                           .main = system.main, .run = controllers.run},
                 .icon = DesktopIcons::iconAt},
             .permissions = PermissionsPane::Environment{*controllers.permissions},
             .general = {{core, *controllers.loginItem, controllers.hotkeys, keyMonitors, system.main, system.dialogs,
                          session.workspace()}},
             .sequences = {{core, system.main, system.dialogs, shownNames}},
             .global = {{core, controllers.hotkeys, keyMonitors, system.main, system.dialogs, shownNames}},
             .translate = [&session](const QKeyEvent& event) { return session.translate(event); }}),
      settingsWindows(panes, {&quit}, session.settingsWindowDesktop()),
      settingsWindow(SettingsWindowController::make(
          {core, session.workspace(), keyMonitors, settingsWindows, *typingWindow})),
      panelModel(MenuBarPanelModel::make({.core = core, .permissions = *controllers.permissions,
                                          .login = *controllers.loginItem, .workspace = session.workspace(),
                                          .main = system.main, .keyMonitors = keyMonitors,
                                          .showTypingWindow = [this] { typingWindow->showFromMenuBar(); },
                                          .showSettings = [this](std::optional<SettingsTab> tab) { showSettings(tab); },
                                          .terminate = [] { QCoreApplication::quit(); },
                                          .hotkeys = &controllers.hotkeys})),
      trayPanels({panelModel, core, *controllers.permissions, *controllers.loginItem,
                  QString::fromStdString(AppVersion::read(bundle).shortVersion),
                  [&session](const std::string& url) { session.workspace().openURL(url); }}),
      tray(*panelModel, [this]() -> MenuBarPanel& { return trayPanels.panel(); }) {
  quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The application-wide context lets the shortcut fire whichever of our windows has the focus.
  quit.setShortcutContext(Qt::ApplicationShortcut);
  // Queued, so the quit happens after the triggering event has been handled, not inside it.
  QObject::connect(&quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Windows::showSettings(std::optional<SettingsTab> tab) {
  // settingsWindow is set in the initializer list after typingWindow, so a request made before
  // then does nothing.
  if (settingsWindow) settingsWindow->show(tab);
}

}  // namespace tavelin::app
