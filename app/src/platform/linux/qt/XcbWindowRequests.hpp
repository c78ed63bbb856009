#pragma once

#include <cstdint>

class QImage;

namespace tavelin::app {

// What a window of ours asks of the X window manager directly, where Qt has
// no word for it. Each does nothing (and answers false) when the application
// does not run on X11.
struct XcbWindowRequests {
  // Asks the window manager to activate `window` as on the user's behalf
  // (_NET_ACTIVE_WINDOW from a pager), which focus-stealing rules let through.
  static bool activate(std::uint32_t window);

  // Brings the application forward: its window with the keys, else one it
  // shows. The typing window asks for the keys itself once it is mapped.
  static void activateOwnWindow();

  // Makes `frame` the window's background, which the server draws the moment
  // the window is mapped, before its owner has painted anything. False (and
  // nothing changed) when the frame does not fit the window as it is.
  static bool setBackground(std::uint32_t window, const QImage& frame);
};

}  // namespace tavelin::app
