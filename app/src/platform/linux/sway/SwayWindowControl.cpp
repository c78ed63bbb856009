/*
 * Puts WindowControl on top of a SwaySession: an application handle carries a pid and a window
 * handle carries a con id. Each query looks the con up again in the session's current tree instead
 * of keeping it. Positions are converted between the primary output's top-left frame and sway's
 * layout pixels with SwayScreens::primary and the geometry helpers. Moves and resizes become sway
 * commands. A position waits in placed_ until setSize sends it with the size in one command, or
 * until a zero-delay timer sends it on its own.
 */
#include "platform/linux/sway/SwayWindowControl.hpp"

#include <QTimer>

#include "platform/linux/sway/SwayScreens.hpp"
#include "platform/linux/x11/ScreenGeometry.hpp"

namespace tavelin::app {
namespace {

// Application handle holding just a pid, made by applicationElement.
struct ApplicationElement final : WindowElement {
  explicit ApplicationElement(int processId) : pid(processId) {}
  int pid;
};

// Window handle holding a con id.
struct ConElement final : WindowElement {
  explicit ConElement(std::int64_t conId) : id(conId) {}
  std::int64_t id;
};

// Any other element, null or a ConElement included, gives nullopt, so passing a window handle
// where an application is expected makes the caller return nothing.
std::optional<int> pidOf(const ElementRef& element) {
  const auto* application = dynamic_cast<const ApplicationElement*>(element.get());
  return application ? std::optional<int>(application->pid) : std::nullopt;
}

std::optional<std::int64_t> idOf(const ElementRef& element) {
  const auto* window = dynamic_cast<const ConElement*>(element.get());
  return window ? std::optional<std::int64_t>(window->id) : std::nullopt;
}

std::string criteria(std::int64_t id) { return "[con_id=" + std::to_string(id) + "] "; }

// Sway commands take whole numbers, so each value goes through wholePixels before it is formatted.
std::string pixels(double value) { return std::to_string(wholePixels(value)); }

}  // namespace

bool SwayWindowControl::isProcessTrusted(bool) { return session_.answers(); }

ElementRef SwayWindowControl::applicationElement(int processIdentifier) {
  // A pid of zero or below names no process, so no handle is made.
  if (processIdentifier <= 0) return nullptr;
  return std::make_shared<ApplicationElement>(processIdentifier);
}

ElementRef SwayWindowControl::focusedWindow(const ElementRef& application) {
  const auto pid = pidOf(application);
  if (!pid) return nullptr;
  // The focused window is tried first, then the session's lastOtherFocused, so a window can still
  // be found while another process's window holds the focus.
  for (const auto& candidate : {session_.focused(), session_.lastOtherFocused()}) {
    if (candidate && candidate->pid == *pid) return std::make_shared<ConElement>(candidate->id);
  }
  return nullptr;
}

ElementRef SwayWindowControl::mainWindow(const ElementRef& application) {
  // The first window in tree order counts as the main one.
  const std::vector<ElementRef> all = windows(application);
  return all.empty() ? nullptr : all.front();
}

std::vector<ElementRef> SwayWindowControl::windows(const ElementRef& application) {
  const auto pid = pidOf(application);
  if (!pid) return {};
  std::vector<ElementRef> elements;
  for (const SwayWindow& window : session_.windows()) {
    // Windows in the scratchpad are left out, so hidden windows are never offered.
    if (window.pid == *pid && !window.hiddenInScratchpad) elements.push_back(std::make_shared<ConElement>(window.id));
  }
  return elements;
}

// Sway's cons are application windows; dialogs and menus are surfaces within.
std::optional<WindowKind> SwayWindowControl::windowKind(const ElementRef& element) {
  // Application handles and null give nullopt.
  if (idOf(element)) return WindowKind::standard;
  return std::nullopt;
}

std::optional<SwayWindow> SwayWindowControl::windowOf(const ElementRef& element) {
  const auto id = idOf(element);
  return id ? session_.window(*id) : std::nullopt;
}

std::optional<Rect> SwayWindowControl::frame(const ElementRef& element) {
  const auto window = windowOf(element);
  if (!window) return std::nullopt;
  // When the outputs cannot be read, the primary rectangle comes from an empty list.
  const PixelRect primary = SwayScreens::primary(session_.outputs().value_or(std::vector<SwayOutput>{}));
  const PixelRect rect = pixelRect(window->rect);
  // Only the origin is converted; the size is passed through in sway's units.
  return Rect{toPrimaryTopLeft({rect.x, rect.y}, primary), window->rect.size};
}

std::optional<Point> SwayWindowControl::position(const ElementRef& window) {
  const auto found = frame(window);
  return found ? std::optional<Point>(found->origin) : std::nullopt;
}

std::optional<Size> SwayWindowControl::size(const ElementRef& window) {
  const auto found = frame(window);
  return found ? std::optional<Size>(found->size) : std::nullopt;
}

void SwayWindowControl::setPosition(const ElementRef& window, Point position) {
  const auto id = idOf(window);
  if (!id) return;
  const PixelRect primary = SwayScreens::primary(session_.outputs().value_or(std::vector<SwayOutput>{}));
  const PixelPoint at = fromPrimaryTopLeft(position, primary);
  // Stored in layout pixels. A second call for the same id before the timer fires overwrites the
  // first, so only the latest place is sent.
  placed_[*id] = Point{static_cast<double>(at.x), static_cast<double>(at.y)};
  // The size usually follows at once and carries the place with it, in one
  // command; a place set alone is carried out once this turn of the loop is
  // over.
  QTimer::singleShot(0, [this, id = *id] {
    // When setSize has already sent and erased the place, the timer does nothing.
    const auto placed = placed_.find(id);
    if (placed == placed_.end()) return;
    (void)session_.command(criteria(id) + "floating enable, move absolute position " + pixels(placed->second.x) +
                           " " + pixels(placed->second.y));
    // Erased once sent, so a later setSize does not move the window back here.
    placed_.erase(placed);
  });
}

void SwayWindowControl::setSize(const ElementRef& window, Size size) {
  const auto id = idOf(window);
  if (!id) return;
  // floating enable comes first because a tiled window has no size or place of its own to set.
  std::string command = criteria(*id) + "floating enable, resize set " + pixels(size.width) + " " + pixels(size.height);
  if (const auto placed = placed_.find(*id); placed != placed_.end()) {
    // The move follows the resize in the same command, since sway centres a floating window that
    // is resized after being placed.
    command += ", move absolute position " + pixels(placed->second.x) + " " + pixels(placed->second.y);
    placed_.erase(placed);
  }
  (void)session_.command(command);
}

}  // namespace tavelin::app
