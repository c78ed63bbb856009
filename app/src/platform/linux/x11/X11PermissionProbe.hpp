#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "platform/HotkeyService.hpp"
#include "platform/PermissionProbe.hpp"

namespace tavelin::app {

class EwmhConnection;

// What an X11 session lets Tavelin do. No permission stands between a client
// and the keyboard or other clients' windows here; what can be missing is the
// server itself, a chord grab it refuses, or a window manager to carry out
// the moves and activation we ask of it.
class X11PermissionProbe final : public PermissionProbe {
 public:
  struct Session {
    int screenNumber = 0;
    // A Wayland desktop lends us only its X11 windows: grabs there never see
    // a key typed into a native window.
    bool wayland = false;
  };

  // `hotkeys` must be the service the application's own chords go through:
  // a second service on the same connection would be the same X client, so
  // its probe grab could neither collide with nor be told from ours, and
  // releasing it would release the application's chord of the same keys.
  X11PermissionProbe(xcb_connection_t* connection, HotkeyService& hotkeys, Session session);
  X11PermissionProbe(xcb_connection_t* connection, HotkeyService& hotkeys)
      : X11PermissionProbe(connection, hotkeys, Session{}) {}
  ~X11PermissionProbe() override;

  CapabilityCheck globalKeys() override;
  CapabilityCheck windowControl() override;

 private:
  bool connected() const;

  xcb_connection_t* connection_;
  HotkeyService& hotkeys_;
  Session session_;
  std::unique_ptr<EwmhConnection> ewmh_;
};

}  // namespace tavelin::app
