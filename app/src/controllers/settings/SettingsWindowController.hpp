#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <tavelin/config.hpp>

#include "controllers/TypingWindowPresence.hpp"
#include "controllers/settings/SettingsTab.hpp"
#include "controllers/settings/SettingsWindow.hpp"
#include "platform/KeyEvent.hpp"
#include "platform/KeyMonitors.hpp"
#include "platform/Workspace.hpp"

namespace tavelin::app {

class Core;

// The one settings window: built on first show, only hidden when closed, its
// size kept in the configuration and its tab kept across closing. While it is
// up, Ctrl+W or Escape closes it, Ctrl+1 to Ctrl+6 pick a tab and Ctrl+Tab
// moves along the tabs. Main thread only.
class SettingsWindowController : public std::enable_shared_from_this<SettingsWindowController> {
 public:
  static constexpr std::string_view kTitle = "Tavelin Settings";
  static constexpr WindowSize kMinimumSize{520, 420};

  struct Dependencies {
    Core& core;
    Workspace& workspace;
    KeyMonitors& keyMonitors;
    SettingsWindowFactory& windows;
    // Taken down, if it is up, whenever the settings show: the two never
    // compete for the keys.
    TypingWindowPresence& typingWindow;
  };

  static std::shared_ptr<SettingsWindowController> make(Dependencies dependencies);

  // Shows the window in front, on `tab` when given, otherwise on the tab it
  // shows.
  void show(std::optional<SettingsTab> tab = std::nullopt);

  // One key press anywhere in the application while the monitor is in; true
  // when consumed.
  bool handle(const KeyEvent& event);

  void windowDidResize(WindowSize contentSize);
  void windowWillClose();

  bool isBuilt() const { return window_ != nullptr; }
  bool isVisible() const { return window_ && window_->isVisible(); }
  std::optional<SettingsTab> selectedTab() const;
  bool isMonitoringKeys() const { return keyMonitor_ != nullptr; }

  explicit SettingsWindowController(Dependencies dependencies);

 private:
  void build();
  void startKeyMonitor();
  void stopKeyMonitor();
  // Selects the tab `step` places on, round the ends; consumed.
  bool stepTab(int step);

  Dependencies deps_;
  std::unique_ptr<SettingsWindow> window_;
  std::unique_ptr<KeyMonitorToken> keyMonitor_;
};

}  // namespace tavelin::app
