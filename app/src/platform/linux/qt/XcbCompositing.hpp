#pragma once

namespace tavelin::app {

// Whether a compositing manager runs on the X screen Qt is connected to: the
// `_NET_WM_CM_S<screen>` selection has an owner. False off X11.
struct XcbCompositing {
  static bool managerRunning();
};

}  // namespace tavelin::app
