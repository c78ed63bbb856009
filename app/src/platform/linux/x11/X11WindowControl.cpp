/*
 * Maps the generic element interface onto EWMH client windows. An application element carries a
 * pid, a window element an X window id, and dynamic_cast tells the two apart. Queries go through
 * ClientWindows and its EwmhConnection. Positions are converted between root pixels and
 * coordinates relative to the first RandR monitor, which is re-read on every conversion. Setters
 * first take the window out of a maximized state and then ask the window manager: setPosition only
 * flushes, setSize syncs.
 */
#include "platform/linux/x11/X11WindowControl.hpp"

#include <algorithm>

#include "platform/linux/x11/RandrMonitors.hpp"

namespace tavelin::app {
namespace {

// Holds only the pid; the windows are looked up when asked for.
struct ApplicationElement final : WindowElement {
  explicit ApplicationElement(int p) : pid(p) {}
  int pid;
};

struct ClientWindowElement final : WindowElement {
  explicit ClientWindowElement(xcb_window_t w) : window(w) {}
  xcb_window_t window;
};

// A null element or a window element gives none, so every application query on it comes back empty
// or null.
std::optional<int> pidOf(const ElementRef& element) {
  const auto* application = dynamic_cast<const ApplicationElement*>(element.get());
  if (application == nullptr) return std::nullopt;
  return application->pid;
}

}  // namespace

X11WindowControl::X11WindowControl(xcb_connection_t* connection, int screenNumber)
    : windows_(std::make_unique<ClientWindows>(connection, screenNumber)) {}

// The counterpart of pidOf: an application element or null gives none, so window queries on it do
// nothing.
std::optional<xcb_window_t> X11WindowControl::windowOf(const ElementRef& element) {
  const auto* window = dynamic_cast<const ClientWindowElement*>(element.get());
  if (window == nullptr) return std::nullopt;
  return window->window;
}

ElementRef X11WindowControl::windowElement(xcb_window_t window) const {
  return std::make_shared<ClientWindowElement>(window);
}

// The prompt flag is ignored; trust is just a live connection.
bool X11WindowControl::isProcessTrusted(bool) { return windows_->ewmh().connected(); }

ElementRef X11WindowControl::applicationElement(int processIdentifier) {
  // A pid of zero or below gives a null element, which every query here treats as no application.
  if (processIdentifier <= 0) return nullptr;
  return std::make_shared<ApplicationElement>(processIdentifier);
}

ElementRef X11WindowControl::focusedWindow(const ElementRef& application) {
  const auto pid = pidOf(application);
  const auto active = pid ? windows_->ewmh().activeWindow() : std::nullopt;
  // pidOf gives an optional, so a window whose pid is unknown never matches a real pid and gives
  // null.
  if (!active || windows_->pidOf(*active) != pid) return nullptr;
  return windowElement(*active);
}

ElementRef X11WindowControl::mainWindow(const ElementRef& application) {
  const auto pid = pidOf(application);
  if (!pid) return nullptr;
  const std::vector<xcb_window_t> own = windows_->windowsOf(*pid);
  if (own.empty()) return nullptr;
  // The first window in windowsOf's order.
  return windowElement(own.front());
}

std::vector<ElementRef> X11WindowControl::windows(const ElementRef& application) {
  const auto pid = pidOf(application);
  if (!pid) return {};
  std::vector<ElementRef> elements;
  for (const xcb_window_t window : windows_->windowsOf(*pid)) elements.push_back(windowElement(window));
  return elements;
}

std::optional<WindowKind> X11WindowControl::windowKind(const ElementRef& element) {
  const auto window = windowOf(element);
  if (!window) return std::nullopt;
  EwmhConnection& ewmh = windows_->ewmh();
  const auto types = ewmh.windowTypes(*window);
  // Types that could not be read give unstated, apart from a readable but empty list.
  if (!types) return WindowKind::unstated;
  // A managed window that names no type is a normal one, or a dialog when it
  // is transient for another.
  if (types->empty()) return ewmh.isTransient(*window) ? WindowKind::dialog : WindowKind::standard;
  const xcb_ewmh_connection_t& a = ewmh.atoms();
  // The first type we know wins: the list is in order of preference.
  for (const xcb_atom_t type : *types) {
    if (type == a._NET_WM_WINDOW_TYPE_NORMAL) return WindowKind::standard;
    if (type == a._NET_WM_WINDOW_TYPE_DIALOG) return WindowKind::dialog;
    if (type == a._NET_WM_WINDOW_TYPE_UTILITY || type == a._NET_WM_WINDOW_TYPE_TOOLBAR ||
        type == a._NET_WM_WINDOW_TYPE_MENU) {
      return WindowKind::floating;
    }
    // Types listed here give other; any unlisted type is passed over, so [unknown, DIALOG] still
    // gives dialog.
    for (const xcb_atom_t other :
         {a._NET_WM_WINDOW_TYPE_DESKTOP, a._NET_WM_WINDOW_TYPE_DOCK, a._NET_WM_WINDOW_TYPE_SPLASH,
          a._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, a._NET_WM_WINDOW_TYPE_POPUP_MENU, a._NET_WM_WINDOW_TYPE_TOOLTIP,
          a._NET_WM_WINDOW_TYPE_NOTIFICATION, a._NET_WM_WINDOW_TYPE_COMBO, a._NET_WM_WINDOW_TYPE_DND}) {
      if (type == other) return WindowKind::other;
    }
  }
  // Reached when every type in the list is unknown.
  return WindowKind::other;
}

PixelRect X11WindowControl::primaryArea() {
  EwmhConnection& ewmh = windows_->ewmh();
  const std::vector<Monitor> monitors = randrMonitors(ewmh.connection(), ewmh.root(), ewmh.rootArea());
  // Without RandR monitors the whole root is the primary area.
  return monitors.empty() ? ewmh.rootArea() : monitors.front().frame;
}

std::optional<PixelRect> X11WindowControl::frame(const ElementRef& window) {
  const auto id = windowOf(window);
  if (!id) return std::nullopt;
  return windows_->ewmh().frame(*id);
}

std::optional<Point> X11WindowControl::position(const ElementRef& window) {
  const auto rect = frame(window);
  if (!rect) return std::nullopt;
  // With the primary at 1920,0, a frame at 2000,100 comes back as 80,100.
  return toPrimaryTopLeft({rect->x, rect->y}, primaryArea());
}

std::optional<Size> X11WindowControl::size(const ElementRef& window) {
  const auto rect = frame(window);
  if (!rect) return std::nullopt;
  // The frame's size, decorations included, with no conversion.
  return Size{static_cast<double>(rect->width), static_cast<double>(rect->height)};
}

void X11WindowControl::leaveMaximized(xcb_window_t window) {
  EwmhConnection& ewmh = windows_->ewmh();
  const xcb_ewmh_connection_t& a = ewmh.atoms();
  const std::vector<xcb_atom_t> states = ewmh.states(window);
  // Only a window maximized in at least one direction gets a request; otherwise nothing is sent.
  if (std::ranges::any_of(states, [&](xcb_atom_t state) {
        return state == a._NET_WM_STATE_MAXIMIZED_VERT || state == a._NET_WM_STATE_MAXIMIZED_HORZ;
      })) {
    ewmh.requestUnmaximize(window);
  }
}

void X11WindowControl::setPosition(const ElementRef& window, Point position) {
  const auto id = windowOf(window);
  if (!id) return;
  EwmhConnection& ewmh = windows_->ewmh();
  leaveMaximized(*id);
  // With north-west gravity the window manager reads x, y as the outer
  // corner of the frame, which is what a position here names.
  const PixelPoint corner = fromPrimaryTopLeft(position, primaryArea());
  // The 1x1 size is not applied: the flags name only x and y.
  ewmh.requestMoveResize(
      *id,
      static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y),
      {corner.x, corner.y, 1, 1});
  // Sent at once; the size that follows is waited for.
  ewmh.flush();
}

void X11WindowControl::setSize(const ElementRef& window, Size size) {
  const auto id = windowOf(window);
  if (!id) return;
  EwmhConnection& ewmh = windows_->ewmh();
  leaveMaximized(*id);
  // The request sizes the client; the frame is that much larger.
  const xcb_ewmh_get_extents_reply_t e = ewmh.frameExtents(*id);
  // 800 wide with 2-pixel side extents asks for a 796-pixel client. The extent sum is capped at
  // 0xffff so the int cast cannot wrap.
  const int width = wholePixels(size.width) - static_cast<int>(std::min<std::uint32_t>(e.left + e.right, 0xffff));
  const int height = wholePixels(size.height) - static_cast<int>(std::min<std::uint32_t>(e.top + e.bottom, 0xffff));
  ewmh.requestMoveResize(*id,
                         static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(XCB_EWMH_MOVERESIZE_WINDOW_WIDTH |
                                                                             XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT),
                         {0, 0, std::max(width, 1), std::max(height, 1)});
  ewmh.sync();
}

void X11WindowControl::raise(const ElementRef& window) {
  const auto id = windowOf(window);
  if (!id) return;
  // A raise request to the window manager, flushed so it leaves at once.
  windows_->ewmh().requestRaise(*id);
  windows_->ewmh().flush();
}

}  // namespace tavelin::app
