/*
 * Tells whether an X compositing manager runs by interning the `_NET_WM_CM_S<screen>` atom and
 * asking the server who owns that selection. The no-argument form borrows Qt's own connection and
 * takes the screen from $DISPLAY, then defers to the two-argument form, which answers false on a
 * broken connection, a missing atom or a failed reply.
 */
#include "platform/linux/qt/XcbCompositing.hpp"
#include "platform/linux/x11/XcbOwned.hpp"
#include "platform/linux/qt/XcbDisplay.hpp"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace tavelin::app {

bool XcbCompositing::managerRunning() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr || xcb_connection_has_error(connection)) return false;

  // Screen 0 when $DISPLAY does not parse; ":1.2" gives screen 2 and so the name `_NET_WM_CM_S2`.
  const auto name = XcbDisplay::parseName();
  return managerRunning(connection, name ? name->screen : 0);
}

bool XcbCompositing::managerRunning(xcb_connection_t* connection, int screen) {
  if (connection == nullptr || xcb_connection_has_error(connection)) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  const xcb_intern_atom_cookie_t atomCookie =
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str());
  // A null reply, from a failed request, counts the same as no manager.
  const auto atom = own(xcb_intern_atom_reply(connection, atomCookie, nullptr));
  // Only-if-exists: no atom means no manager ever claimed the selection.
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  // A second blocking round trip; a null reply and an owner of XCB_WINDOW_NONE both mean nobody
  // holds the selection.
  const auto owner =
      own(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace tavelin::app
