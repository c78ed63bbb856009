#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/ActivationProblem.hpp"
#include "controllers/MenuBarPanelWindow.hpp"
#include "controllers/settings/SettingsTab.hpp"
#include "platform/KeyEvent.hpp"
#include "platform/KeyMonitors.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"
#include "runtime/Published.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;
class LoginItem;
class PermissionController;

// What the tray panel offers and how it answers the mouse and the keyboard:
// its rows, the highlighted one, the open-at-login switch and its last
// failure. The view draws it and reports its window. Main thread only.
class MenuBarPanelModel : public std::enable_shared_from_this<MenuBarPanelModel> {
 public:
  // The rows, in display order.
  enum class Item { permissions, open, settings, about, login, quit };
  static constexpr std::array<Item, 6> allItems{Item::permissions, Item::open,  Item::settings,
                                                Item::about,       Item::login, Item::quit};

  static constexpr std::string_view kOperationalTooltip = "Global keys and window control work";
  static constexpr std::string_view kBlockedTooltip = "Global keys or window control is blocked";
  static constexpr std::string_view kBlockedSentence =
      "This desktop blocks global keys or window control: see Settings ▸ Permission.";

  struct Dependencies {
    Core& core;
    PermissionController& permissions;
    LoginItem& login;
    Workspace& workspace;
    MainQueue& main;
    KeyMonitors& keyMonitors;
    // The typing window, as the menu brings it up.
    std::function<void()> showTypingWindow;
    // The settings window, on a tab or on the one it shows.
    std::function<void(std::optional<SettingsTab>)> showSettings;
    std::function<void()> terminate;
    // Whether the activation chord is ours, which the tray shows; none
    // where no chord is registered.
    HotkeyController* hotkeys = nullptr;
  };

  struct State {
    std::optional<Item> highlighted;
    std::optional<std::string> loginProblem;  // the last failure of the login switch
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<MenuBarPanelModel> make(Dependencies dependencies);

  // The panel's window, once the view knows it; keys are handled only then.
  void setWindow(MenuBarPanelWindow* window) { window_ = window; }
  // The panel's window became key: a fresh start, and the system's word on
  // opening at login, which may have changed elsewhere.
  void windowDidBecomeKey();

  // The key monitor while the panel is on screen.
  void startKeys();
  void stopKeys();
  bool isMonitoringKeys() const { return monitor_ != nullptr; }

  // One key-down of the application; true when the panel consumed it.
  bool handle(const KeyEvent& event);
  // A click on a row, its accessibility action, or Return on it.
  void perform(Item item);
  // The highlight one row down (+1) or up (−1), stopping at either end.
  void move(int step);
  // The mouse entering and leaving a row.
  void hover(Item item);
  void unhover(Item item);

  // The rows shown now: "Permissions…" only while keys cannot reach us.
  std::vector<Item> items() const;
  bool isOperational() const;
  Published<State>& state() { return state_; }

  static std::string_view title(Item item);
  // The text after the title: the activation chord, "Ctrl+," or "Ctrl+Q"; none for
  // the rest (the login row has its switch).
  std::optional<std::string> trailing(Item item) const;
  // The accessibility value: "on" or "off" for the login row, none otherwise.
  std::optional<std::string> accessibilityValue(Item item) const;

  Status headerStatus() const { return isOperational() ? Status::granted : Status::blocked; }
  std::string_view headerTooltip() const { return isOperational() ? kOperationalTooltip : kBlockedTooltip; }
  // The tray icon: whole while keys reach us and the activation chord is
  // ours, faint otherwise.
  bool trayWhole() const;
  // Its accessibility label, "Tavelin" or "Tavelin, blocked".
  std::string_view trayLabel() const { return trayWhole() ? "Tavelin" : "Tavelin, blocked"; }
  // Its tooltip: the label, or what the user can do about a chord that
  // could not be had.
  std::string trayTooltip() const;
  // Calls `changed` whenever what the tray shows may have changed.
  [[nodiscard]] Subscription followTray(std::function<void()> changed);

  explicit MenuBarPanelModel(Dependencies dependencies);

 private:
  std::optional<ActivationProblem> activationProblem() const;
  void setHighlighted(std::optional<Item> item);
  void closePanel();

  Dependencies deps_;
  Published<State> state_;
  MenuBarPanelWindow* window_ = nullptr;
  std::unique_ptr<KeyMonitorToken> monitor_;
};

}  // namespace tavelin::app
