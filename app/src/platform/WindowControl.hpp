#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.hpp"

namespace tavelin::app {

// An opaque reference to an application or one of its windows, valid while
// that process lives.
class WindowElement {
 public:
  virtual ~WindowElement() = default;
};

using ElementRef = std::shared_ptr<WindowElement>;

// What a window is for, as far as the desktop says: only standard windows
// are laid out.
enum class WindowKind {
  standard,  // an application's ordinary window
  dialog,
  floating,  // a utility panel, a toolbar, a torn-off menu
  other,     // a desktop, a dock, a splash screen, a pop-up
  unstated,  // a window that says nothing of what it is
};

// Other applications' windows: found, read, moved and raised. Reads give
// nothing when the value is missing; writes' results are not looked at.
// Positions are in top-left coordinates.
class WindowControl {
 public:
  virtual ~WindowControl() = default;

  virtual bool isProcessTrusted(bool prompt) = 0;
  virtual ElementRef applicationElement(int processIdentifier) = 0;

  // The window with the keyboard focus, the application's main window, and
  // all its windows, front first.
  virtual ElementRef focusedWindow(const ElementRef& application) = 0;
  virtual ElementRef mainWindow(const ElementRef& application) = 0;
  virtual std::vector<ElementRef> windows(const ElementRef& application) = 0;
  // None for an element that is no window.
  virtual std::optional<WindowKind> windowKind(const ElementRef& element) = 0;
  virtual std::optional<Point> position(const ElementRef& window) = 0;
  virtual std::optional<Size> size(const ElementRef& window) = 0;

  virtual void setPosition(const ElementRef& window, Point position) = 0;
  virtual void setSize(const ElementRef& window, Size size) = 0;
  virtual void raise(const ElementRef& window) = 0;
};

}  // namespace tavelin::app
