// Another application wanting the whole keyboard: tries to grab it until it
// has it or SECONDS pass. Prints how long it took; exits 0 once it had it.

#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  // atof gives 0 for text it cannot read, so a bad argument still gets the single attempt the
  // do-while guarantees.
  const auto deadline = start + std::chrono::duration<double>(std::atof(argv[1]));
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // Exits with 1 when the display connection fails, before any grab is tried.
  if (xcb_connection_has_error(connection) != 0) return 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // -1 stands for "no reply" and is kept apart from the X grab statuses.
  int status = -1;
  do {
    // Asks for an asynchronous grab of the whole keyboard on the root window and blocks for the
    // reply.
    auto* reply = xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    status = reply != nullptr ? reply->status : -1;
    std::free(reply);
    // Only success ends the loop early; any other status retries every 20 ms until the deadline.
    if (status == XCB_GRAB_STATUS_SUCCESS) break;
    ::usleep(20'000);
  } while (std::chrono::steady_clock::now() < deadline);
  // The reported time counts from program start, connecting included.
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  if (status != XCB_GRAB_STATUS_SUCCESS) {
    std::printf("no keyboard after %lld ms (grab status %d)\n", static_cast<long long>(took), status);
    return 1;
  }
  // Releases the grab right away; the flush sends the ungrab at once, since the ungrab has no
  // reply to wait for.
  xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
  xcb_flush(connection);
  std::printf("had the keyboard after %lld ms\n", static_cast<long long>(took));
  xcb_disconnect(connection);
  return 0;
}
