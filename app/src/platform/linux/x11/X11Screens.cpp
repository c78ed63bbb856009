/*
 * Builds the screen list of an X11 display from its RandR monitors and EWMH data. Each call to
 * layout() re-reads the server state. It first looks for struts of dock windows and, failing
 * those, for the desktop work area. Both each monitor's frame and its visible part are flipped to
 * bottom-left coordinates anchored on the first monitor. screens() and mainScreen() both rebuild
 * the layout on every call, and screens stay index-aligned with monitors.
 */
#include "platform/linux/x11/X11Screens.hpp"

#include <algorithm>

#include "platform/linux/x11/RandrMonitors.hpp"

namespace tavelin::app {

X11Screens::X11Screens(xcb_connection_t* connection, int screenNumber)
    : ewmh_(std::make_unique<EwmhConnection>(connection, screenNumber)) {}

X11Screens::Layout X11Screens::layout() const {
  // Without a connection the layout is empty, so mainScreen gives none.
  if (!ewmh_->connected()) return {};
  const PixelRect root = ewmh_->rootArea();
  Layout result{randrMonitors(ewmh_->connection(), ewmh_->root(), root), {}};
  // With no monitors there are no screens to compute, and no client windows are read.
  if (result.monitors.empty()) return result;

  std::vector<Strut> struts;
  const xcb_atom_t dock = ewmh_->atoms()._NET_WM_WINDOW_TYPE_DOCK;
  const std::vector<xcb_window_t> clients = ewmh_->clients();
  const auto types = ewmh_->windowTypes(clients);
  for (std::size_t i = 0; i < clients.size(); ++i) {
    // A window whose types could not be read, or that is not a dock, reserves no space here.
    if (!types[i] || std::ranges::find(*types[i], dock) == types[i]->end()) continue;
    if (const auto strut = ewmh_->strut(clients[i])) struts.push_back(*strut);
  }
  // The work area spans every monitor at once; it only says something about
  // one monitor when no dock says more.
  const std::optional<PixelRect> workarea = struts.empty() ? ewmh_->workarea() : std::nullopt;

  // The first monitor anchors every screen's flipped coordinates; the monitors vector is not
  // changed below, so this reference stays valid.
  const PixelRect& primary = result.monitors.front().frame;
  for (const Monitor& monitor : result.monitors) {
    PixelRect visible = monitor.frame;
    if (!struts.empty()) {
      visible = visibleArea(monitor.frame, struts, root.width, root.height);
    } else if (workarea) {
      // A work area missing the monitor keeps its whole frame: monitor 0,0 1920x1080 and work area
      // 0,32 3840x1048 give 0,32 1920x1048.
      visible = intersection(monitor.frame, *workarea).value_or(monitor.frame);
    }
    // Screens are pushed in monitor order, which mainScreen's index lookup relies on.
    result.screens.push_back({toBottomLeft(monitor.frame, primary), toBottomLeft(visible, primary)});
  }
  return result;
}

std::vector<Screen> X11Screens::screens() const { return layout().screens; }

std::optional<Screen> X11Screens::mainScreen() const {
  const Layout current = layout();
  if (current.screens.empty()) return std::nullopt;
  const auto active = ewmh_->activeWindow();
  const auto frame = active ? ewmh_->frame(*active) : std::nullopt;
  if (frame) {
    std::vector<PixelRect> areas;
    for (const Monitor& monitor : current.monitors) areas.push_back(monitor.frame);
    // Monitor frames and screens share indices, so the best-overlapped monitor's index picks its
    // screen; no overlap falls back to the first screen.
    if (const auto index = mostOverlapped(*frame, areas)) return current.screens[*index];
  }
  return current.screens.front();
}

}  // namespace tavelin::app
