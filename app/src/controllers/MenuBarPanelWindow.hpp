#pragma once

namespace tavelin::app {

// The tray panel's own window, as its logic needs it.
class MenuBarPanelWindow {
 public:
  virtual ~MenuBarPanelWindow() = default;
  // Whether the window receives the application's keystrokes.
  virtual bool isKeyWindow() const = 0;
  // Takes the panel down.
  virtual void close() = 0;
};

}  // namespace tavelin::app
