#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <tavelin/config.hpp>

#include "controllers/settings/SettingsTab.hpp"

namespace tavelin::app {

// The settings window as its controller drives it: one tab per SettingsTab,
// each holding its pane. Sizes are of the content, in points.
class SettingsWindow {
 public:
  virtual ~SettingsWindow() = default;
  virtual bool isVisible() const = 0;
  // Whether the window receives the application's keystrokes.
  virtual bool isKeyWindow() const = 0;
  virtual std::optional<SettingsTab> selectedTab() const = 0;
  virtual void selectTab(SettingsTab tab) = 0;
  virtual void center() = 0;
  // Shows the window in front and gives it the keystrokes.
  virtual void makeKeyAndOrderFront() = 0;
  // As the close button: the window hides (it is kept) and reports willClose.
  virtual void performClose() = 0;
};

// What the window reports back to its controller, on the main thread.
struct SettingsWindowEvents {
  // The content took a new size (a drag reports every step).
  std::function<void(WindowSize)> didResize;
  std::function<void()> willClose;
};

struct SettingsWindowLayout {
  std::string title;
  WindowSize contentSize;
  WindowSize minimumContentSize;
  bool operator==(const SettingsWindowLayout&) const = default;
};

class SettingsWindowFactory {
 public:
  virtual ~SettingsWindowFactory() = default;
  // Makes the window, hidden, on its first tab; none when it cannot be made.
  virtual std::unique_ptr<SettingsWindow> build(const SettingsWindowLayout& layout, SettingsWindowEvents events) = 0;
};

}  // namespace tavelin::app
