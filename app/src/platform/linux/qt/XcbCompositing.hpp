#pragma once

struct xcb_connection_t;

namespace tavelin::app {

// Whether a compositing manager runs on an X screen: the
// `_NET_WM_CM_S<screen>` selection has an owner.
struct XcbCompositing {
  // On the screen Qt is connected to; false off X11.
  static bool managerRunning();
  static bool managerRunning(xcb_connection_t* connection, int screen);
};

}  // namespace tavelin::app
