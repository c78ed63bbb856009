#include "platform/linux/x11/XcbKeyboardGrab.hpp"

#include <cstdlib>
#include <string>
#include <utility>

namespace tavelin::app {

XcbKeyboardGrab::XcbKeyboardGrab(xcb_connection_t* connection, xcb_window_t root, Translate translate)
    : connection_(connection), root_(root), translate_(std::move(translate)) {}

XcbKeyboardGrab::~XcbKeyboardGrab() { release(); }

std::optional<std::string> XcbKeyboardGrab::grab(Handler presses) {
  if (held_) release();
  if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) {
    return "The connection to the X server is closed.";
  }
  // Owner events: a press meant for one of our windows (the typing window,
  // once it has the focus) goes there as usual; the rest come to the root.
  auto* reply = xcb_grab_keyboard_reply(
      connection_,
      xcb_grab_keyboard(connection_, 1, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
  if (reply == nullptr) return "The X server did not answer the request for the keyboard.";
  const std::uint8_t status = reply->status;
  std::free(reply);
  switch (status) {
    case XCB_GRAB_STATUS_SUCCESS:
      held_ = true;
      presses_ = std::move(presses);
      return std::nullopt;
    case XCB_GRAB_STATUS_ALREADY_GRABBED: return "Another application holds the keyboard.";
    case XCB_GRAB_STATUS_FROZEN: return "Another application has frozen the keyboard.";
    default: return "The X server refused the keyboard (grab status " + std::to_string(status) + ").";
  }
}

void XcbKeyboardGrab::release() {
  presses_ = nullptr;
  if (!held_) return;
  held_ = false;
  if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) return;
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

bool XcbKeyboardGrab::handleEvent(const xcb_generic_event_t* event) {
  if (!held_ || event == nullptr) return false;
  const std::uint8_t type = event->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // Press and release share one layout.
  const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
  if (key.event != root_) return false;
  if (type == XCB_KEY_PRESS && translate_) {
    // A copy: the handler may release the grab while it runs.
    if (auto translated = translate_(key.detail, key.state); translated && presses_) {
      auto handler = presses_;
      handler(*translated);
    }
  }
  return true;
}

}  // namespace tavelin::app
