#pragma once

#include <map>

#include "platform/WindowControl.hpp"
#include "platform/linux/sway/SwaySession.hpp"

namespace tavelin::app {

// Applications and their windows as sway's tree has them, a window named by
// its con id. Positions are top-left, from the primary output's corner. A
// move makes the window floating (a tiled window has no place of its own);
// the size is set before the place, since sway centres a floating window
// resized after it was placed. Main thread only.
class SwayWindowControl final : public WindowControl {
 public:
  explicit SwayWindowControl(SwaySession& session) : session_(session) {}

  // Trusted while sway answers.
  bool isProcessTrusted(bool prompt) override;
  ElementRef applicationElement(int processIdentifier) override;
  // The process's window that last had the focus.
  ElementRef focusedWindow(const ElementRef& application) override;
  ElementRef mainWindow(const ElementRef& application) override;
  std::vector<ElementRef> windows(const ElementRef& application) override;
  // Every con is an application's ordinary window.
  std::optional<WindowKind> windowKind(const ElementRef& element) override;
  std::optional<Point> position(const ElementRef& window) override;
  std::optional<Size> size(const ElementRef& window) override;
  void setPosition(const ElementRef& window, Point position) override;
  void setSize(const ElementRef& window, Size size) override;
  // A floating window is above the tiled ones already; the one to move is
  // given the focus back by the typing window going.
  void raise(const ElementRef&) override {}

 private:
  std::optional<Rect> frame(const ElementRef& window);
  std::optional<SwayWindow> windowOf(const ElementRef& element);

  SwaySession& session_;
  // Where each window was last asked to go: its size is set, then it is put
  // there again.
  std::map<std::int64_t, Point> placed_;
};

}  // namespace tavelin::app
