#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <tavelin/config.hpp>

#include "runtime/RunAction.hpp"
#include "platform/KeyEvent.hpp"
#include "platform/KeyMonitors.hpp"
#include "platform/MainQueue.hpp"
#include "controllers/TypeAhead.hpp"
#include "controllers/TypingWindowPresence.hpp"
#include "controllers/TypingWindowFactory.hpp"
#include "controllers/settings/SettingsTab.hpp"
#include "platform/KeyboardGrab.hpp"
#include "platform/Screens.hpp"
#include "platform/Workspace.hpp"
#include "runtime/Published.hpp"
#include "runtime/SequenceSession.hpp"

namespace tavelin::app {

class Core;

// The typing window: when it comes up and goes away, which application gets
// the focus back, and what each key press means. The window itself only draws
// and reports. Main thread only.
class MainWindowController : public TypingWindowPresence,
                             public std::enable_shared_from_this<MainWindowController> {
 public:
  // Opens the settings window, on a particular tab or on the one it shows.
  using ShowSettings = std::function<void(std::optional<SettingsTab> tab)>;

  struct Dependencies {
    Core& core;
    Workspace& workspace;
    MainQueue& main;
    KeyMonitors& keyMonitors;
    TypingWindowFactory& windows;
    RunAction run;
    ShowSettings showSettings;
    // Bounds the window's size; without it only the view's minimum does.
    const Screens* screens = nullptr;
    // Holds the keyboard from the chord until the window takes the keys;
    // without it keys typed before then reach the application in front.
    KeyboardGrab* keyboardGrab = nullptr;
    // Quits the application. Keys taken through the keyboard grab never reach
    // the application's own shortcuts, so the quit shortcut is handled here;
    // without it the shortcut is passed on.
    std::function<void()> quit = nullptr;
  };

  static constexpr TypingWindowStyle kWindowStyle{};
  // The smallest size the typing view can be drawn at.
  static constexpr WindowSize kMinimumContentSize{360, 240};

  // Makes the controller with its session; the window comes with build().
  static std::shared_ptr<MainWindowController> make(Dependencies dependencies);


  // Makes the window, hidden, and starts following the other applications'
  // activations and the configured window size. Once; later calls do nothing.
  void build();
  // The activation chord: up when down, down (focus back) when up.
  void toggle();
  // The menu's Open item: when Tavelin itself is in front, returns to the last
  // other application that was.
  void showFromMenuBar();
  // Takes the window down, giving the focus back to the application that was
  // in front when `restoringFocus`; the session is reset either way.
  void hide(bool restoringFocus) override;
  void windowDidResignKey(const TypingWindow& window);
  // One key press while the window is up; true when consumed.
  bool handle(const KeyEvent& event);
  // Ctrl+1 to Ctrl+3 and the view's layout switch.
  void setViewType(ViewType viewType);

  SequenceSession& session() { return *session_; }
  bool isVisible() const override { return window_ && window_->isVisible(); }
  bool isMonitoringKeys() const { return keyMonitor_ != nullptr; }
  const TypeAhead& typeAhead() const { return *typeAhead_; }
  const RunningApplicationRef& lastOtherApp() const { return lastOtherApp_; }

  explicit MainWindowController(Dependencies dependencies);

 private:
  bool isSelf(const RunningApplicationRef& app) const;
  RunningApplicationRef otherFrontmost() const;
  void captureFrontmostApp();
  enum class ShownFrom { chord, menuBar };
  void show(ShownFrom from);
  void startKeyMonitor();
  void stopKeyMonitor();
  void mainWindowPublished(WindowSize size);
  // The configured size as the window can take it: at least the view's
  // minimum, at most the screen's visible area.
  WindowSize drawable(WindowSize configured) const;

  Core& core_;
  Workspace& workspace_;
  KeyMonitors& keyMonitors_;
  TypingWindowFactory& windows_;
  ShowSettings showSettings_;
  const Screens* screens_;
  std::function<void()> quit_;

  std::shared_ptr<SequenceSession> session_;
  std::unique_ptr<TypeAhead> typeAhead_;
  std::unique_ptr<TypingWindow> window_;
  std::unique_ptr<KeyMonitorToken> keyMonitor_;
  std::vector<Subscription> observers_;
  std::optional<WindowSize> observedSize_;
  RunningApplicationRef lastOtherApp_;
};

}  // namespace tavelin::app
