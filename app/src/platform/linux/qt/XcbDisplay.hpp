#pragma once

#include <xcb/xcb.h>

#include <expected>
#include <optional>
#include <string>

namespace tavelin::app {

// The X display Qt runs on, as the desktop layer needs it: the connection,
// the screen of $DISPLAY and its root window.
struct XcbDisplay {
  xcb_connection_t* connection = nullptr;
  int screenNumber = 0;
  xcb_window_t root = XCB_WINDOW_NONE;

  // Chooses Qt's X11 platform before the application object exists, or says
  // why there is no display to run on. Tavelin's chords, window moves and
  // activation tracking are X11's (under XWayland too), so a plain sentence
  // beats Qt aborting.
  static std::expected<void, std::string> prepare();

  // The display of the running Qt application, or why it has none.
  static std::expected<XcbDisplay, std::string> ofApplication();

  // $DISPLAY taken apart (the host is empty for a local display); none when
  // it is unset or does not parse.
  struct Name {
    std::string host;
    int display = 0;
    int screen = 0;
  };
  static std::optional<Name> parseName();
};

}  // namespace tavelin::app
