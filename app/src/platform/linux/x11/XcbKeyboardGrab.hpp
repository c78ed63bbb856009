#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/KeyboardGrab.hpp"

namespace tavelin::app {

// The keyboard as an active grab on the root window. Our own windows still
// receive their keys as usual once one of them has the focus; every other
// press is reported on the root window and handed to the grab's handler.
// Nothing here reads the connection: the owner of the event loop hands it the
// events no chord claimed.
class XcbKeyboardGrab final : public KeyboardGrab {
 public:
  // A press in the configuration's numbering; none for one that has no
  // meaning there.
  using Translate = std::function<std::optional<KeyEvent>(std::uint32_t keycode, std::uint32_t state)>;

  // `connection` stays the caller's and must outlive the grab.
  XcbKeyboardGrab(xcb_connection_t* connection, xcb_window_t root, Translate translate);
  ~XcbKeyboardGrab() override;
  XcbKeyboardGrab(const XcbKeyboardGrab&) = delete;
  XcbKeyboardGrab& operator=(const XcbKeyboardGrab&) = delete;

  // Taken at once, in a round trip. Called while a passive grab of ours has
  // frozen the keyboard (the activation chord's press), it takes over that
  // grab and lets the keys queued behind it come to us.
  std::optional<std::string> grab(Handler presses) override;
  void release() override;
  bool isHeld() const { return held_; }

  // True for a key press or release on the root window while held: it was
  // ours, and no window should see it.
  bool handleEvent(const xcb_generic_event_t* event);

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  Translate translate_;
  Handler presses_;
  bool held_ = false;
};

}  // namespace tavelin::app
