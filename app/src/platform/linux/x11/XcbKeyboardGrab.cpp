#include "platform/linux/x11/XcbKeyboardGrab.hpp"

#include <chrono>
#include <string>
#include <utility>

#include "platform/linux/x11/XcbReplyWait.hpp"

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
  const auto cookie =
      xcb_grab_keyboard(connection_, 1, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  const auto reply = awaitReply<xcb_grab_keyboard_reply_t>(connection_, cookie.sequence, std::chrono::seconds(1));
  if (!reply) {
    // The grab may still come through after we stopped waiting for it.
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    return "The X server did not answer the request for the keyboard.";
  }
  const std::uint8_t status = reply->status;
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
