#pragma once

#include <QAction>
#include <memory>
#include <optional>

#include "controllers/MainWindowController.hpp"
#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/settings/SettingsWindowController.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "runtime/Core.hpp"
#include "startup/Controllers.hpp"
#include "startup/DesktopSession.hpp"
#include "startup/SystemServices.hpp"
#include "ui/QtTypingWindowFactory.hpp"
#include "ui/TrayIcon.hpp"
#include "ui/TrayPanelFactory.hpp"
#include "ui/settings/QtSettingsWindowFactory.hpp"
#include "ui/settings/SettingsPanes.hpp"

namespace tavelin::app {

// Every window of ours: the typing window, the settings window (built on its
// first show) and the tray icon with its panel (built on its first click).
class Windows {
 public:
  Windows(Core& core, const Bundle& bundle, SystemServices& system, DesktopSession& session, Controllers& controllers);

  // The settings window in front, on `tab` when given.
  void showSettings(std::optional<SettingsTab> tab);

  // Ctrl+Q quits from any window of ours, the typing window included, which
  // passes it on.
  QAction quit;
  QtKeyMonitors keyMonitors;
  QtTypingWindowFactory typingWindows;
  std::shared_ptr<MainWindowController> typingWindow;
  // Applications by the names their entries give them.
  const ActionDraft::DisplayName shownNames;
  SettingsPanes panes;
  QtSettingsWindowFactory settingsWindows;
  std::shared_ptr<SettingsWindowController> settingsWindow;
  std::shared_ptr<MenuBarPanelModel> panelModel;
  TrayPanelFactory trayPanels;
  TrayIcon tray;
};

}  // namespace tavelin::app
