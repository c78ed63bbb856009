// Preloaded into Tavelin by the end-to-end tests only: the first time the
// program takes the whole keyboard on the root window (the chord's typing
// window does), its main thread then stops for TAVELIN_E2E_STALL_SECONDS,
// the grab already sent, as a main thread stuck in some slow call would.
// Nothing of this is in the program itself.

#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>

extern "C" xcb_grab_keyboard_cookie_t xcb_grab_keyboard(xcb_connection_t* c, uint8_t owner_events,
                                                         xcb_window_t grab_window, xcb_timestamp_t time,
                                                         uint8_t pointer_mode, uint8_t keyboard_mode) {
  using Real = xcb_grab_keyboard_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_timestamp_t, uint8_t,
                                              uint8_t);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "xcb_grab_keyboard"));
  static std::atomic<bool> stalled{false};
  const xcb_grab_keyboard_cookie_t cookie = real(c, owner_events, grab_window, time, pointer_mode, keyboard_mode);
  const char* seconds = std::getenv("TAVELIN_E2E_STALL_SECONDS");
  const bool root = grab_window == xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  if (seconds != nullptr && root && !stalled.exchange(true)) {
    xcb_flush(c);
    ::sleep(static_cast<unsigned>(std::atoi(seconds)));
  }
  return cookie;
}
