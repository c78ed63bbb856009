// Drives and watches an X display from outside any program, the same way for
// every program measured: keys go in through XTest, and "shown", "redrawn" and
// "moved" are read back from the server (the screen's pixels, a window's
// place). Times are printed in microseconds; "timeout" when nothing happened.
//
//   desktop_probe keys DELAY-MS KEY...            press each KEY (a chord: alt+space),
//                                                 DELAY-MS between them
//   desktop_probe shown KEY...                    the keys at once, then the time until
//                                                 the middle of the screen changes
//   desktop_probe redrawn WINDOW KEY              KEY, then the time until WINDOW's pixels change
//   desktop_probe redrawn --polled X Y W H KEY    KEY, then the time until that area changes
//   desktop_probe moved WINDOW KEY                KEY, then the time until WINDOW's frame moves
//   desktop_probe rss PID                         resident memory of PID and its children, KiB
//
// "shown", "redrawn" and "moved" wait for the server's word that a window was
// mapped, drawn to (DAMAGE) or moved before they read anything back: a probe asking the server over and
// over would take one of the cores and much of the server's time from the
// programs it measures. "shown" then reads the pixels until they change, so
// a program that maps its window before drawing it is timed to the drawing.
// With --polled they ask over and over from the start instead.

#include <X11/keysym.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(3);

xcb_connection_t* connection = nullptr;
xcb_screen_t* screen = nullptr;
xcb_key_symbols_t* symbols = nullptr;

std::optional<xcb_keysym_t> keysym(const std::string& name) {
  static const std::map<std::string, xcb_keysym_t> named{
      {"alt", XK_Alt_L},       {"ctrl", XK_Control_L}, {"shift", XK_Shift_L}, {"super", XK_Super_L},
      {"space", XK_space},     {"Escape", XK_Escape},  {"Return", XK_Return},  {"BackSpace", XK_BackSpace},
  };
  if (auto found = named.find(name); found != named.end()) return found->second;
  // Letters and digits are their own keysyms.
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) < 0x80) return static_cast<xcb_keysym_t>(name[0]);
  return std::nullopt;
}

xcb_keycode_t keycode(const std::string& name) {
  const auto sym = keysym(name);
  xcb_keycode_t* codes = sym ? xcb_key_symbols_get_keycode(symbols, *sym) : nullptr;
  if (codes == nullptr || codes[0] == 0) {
    std::fprintf(stderr, "desktop_probe: no key for %s\n", name.c_str());
    std::exit(2);
  }
  const xcb_keycode_t code = codes[0];
  std::free(codes);
  return code;
}

void fake(std::uint8_t type, xcb_keycode_t code) {
  xcb_test_fake_input(connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

// One key or chord ("alt+space"): every part down in order, then up in reverse.
void press(const std::string& chord) {
  std::vector<xcb_keycode_t> codes;
  std::stringstream parts(chord);
  for (std::string part; std::getline(parts, part, '+');) codes.push_back(keycode(part));
  for (const auto code : codes) fake(XCB_KEY_PRESS, code);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
}

// A round trip: the server has acted on everything sent before.
void roundTrip() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

std::vector<std::uint8_t> pixels(int x, int y, int w, int h) {
  auto* reply = xcb_get_image_reply(
      connection,
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
      nullptr);
  if (reply == nullptr) return {};
  const std::uint8_t* data = xcb_get_image_data(reply);
  std::vector<std::uint8_t> out(data, data + xcb_get_image_data_length(reply));
  std::free(reply);
  return out;
}

// Sends the keys and waits until `changed` says so; prints the microseconds.
template <typename Changed>
int timeAfter(const std::vector<std::string>& keys, Changed changed) {
  const auto start = Clock::now();
  for (const auto& key : keys) press(key);
  xcb_flush(connection);
  while (Clock::now() - start < kTimeout) {
    if (changed()) {
      std::printf("%lld\n", static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count()));
      return 0;
    }
  }
  std::puts("timeout");
  return 1;
}

int areaChange(int x, int y, int w, int h, const std::vector<std::string>& keys) {
  const auto before = pixels(x, y, w, h);
  return timeAfter(keys, [&] { return pixels(x, y, w, h) != before; });
}

// The next event `wanted` accepts, waiting without asking the server; false
// once `deadline` has passed.
template <typename Wanted>
bool awaitEvent(Clock::time_point deadline, Wanted wanted) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const bool found = wanted(*event);
      std::free(event);
      if (found) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&readable, 1, static_cast<int>(left));
  }
}

void selectEvents(xcb_window_t window, std::uint32_t mask) {
  xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
  roundTrip();
}

int printElapsed(Clock::time_point start, Clock::time_point end = Clock::now()) {
  std::printf("%lld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
  return 0;
}

// A window mapped anywhere, then the middle of the screen drawn differently.
int shownAfterMap(int x, int y, int w, int h, const std::vector<std::string>& keys) {
  const auto before = pixels(x, y, w, h);
  selectEvents(screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  const auto start = Clock::now();
  for (const auto& key : keys) press(key);
  xcb_flush(connection);
  const auto deadline = start + kTimeout;
  const bool mapped = awaitEvent(deadline, [](const xcb_generic_event_t& event) {
    return (event.response_type & 0x7f) == XCB_MAP_NOTIFY;
  });
  while (mapped && Clock::now() < deadline) {
    if (pixels(x, y, w, h) != before) return printElapsed(start);
  }
  std::puts("timeout");
  return 1;
}

// WINDOW drawn to, then its pixels different; timed to the server's report
// of the drawing that changed them. The server reports drawing through a
// DAMAGE object, so the probe reads the pixels only after each report (a
// read of the whole window takes it milliseconds) instead of keeping the
// server busy with reads while the program draws.
int redrawnAfterDamage(xcb_window_t window, const std::string& key) {
  const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(connection, &xcb_damage_id);
  if (damageExtension == nullptr || damageExtension->present == 0) return 2;
  std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
  auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  auto* origin = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
  if (geometry == nullptr || origin == nullptr) return 2;
  const int x = origin->dst_x, y = origin->dst_y, w = geometry->width, h = geometry->height;
  std::free(geometry);
  std::free(origin);
  const auto before = pixels(x, y, w, h);
  const xcb_damage_damage_t damage = xcb_generate_id(connection);
  xcb_damage_create(connection, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  // A new damage object starts out holding the whole window: emptied, the
  // next drawing is reported.
  xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
  roundTrip();
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
  const auto damaged = static_cast<std::uint8_t>(damageExtension->first_event + XCB_DAMAGE_NOTIFY);
  const auto start = Clock::now();
  press(key);
  xcb_flush(connection);
  const auto deadline = start + kTimeout;
  while (awaitEvent(deadline, [&](const xcb_generic_event_t& event) { return (event.response_type & 0x7f) == damaged; })) {
    const auto reported = Clock::now();
    // Emptied first, so drawing during the read below is reported again.
    xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
    if (pixels(x, y, w, h) != before) return printElapsed(start, reported);
  }
  std::puts("timeout");
  return 1;
}

xcb_window_t outermost(xcb_window_t window);

// The window's frame told to be somewhere else.
int movedByEvent(xcb_window_t window, const std::string& key) {
  const xcb_window_t frame = outermost(window);
  auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr);
  if (geometry == nullptr) return 2;
  const int x = geometry->x, y = geometry->y;
  std::free(geometry);
  selectEvents(frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  const auto start = Clock::now();
  press(key);
  xcb_flush(connection);
  const bool moved = awaitEvent(start + kTimeout, [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    return configured.window == frame && (configured.x != x || configured.y != y);
  });
  if (moved) return printElapsed(start);
  std::puts("timeout");
  return 1;
}

// The window manager's frame around a window, or the window itself.
xcb_window_t outermost(xcb_window_t window) {
  xcb_window_t top = window;
  for (;;) {
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr);
    if (tree == nullptr) break;
    const xcb_window_t parent = tree->parent, root = tree->root;
    std::free(tree);
    if (parent == root || parent == XCB_NONE) break;
    top = parent;
  }
  return top;
}

// The window's outermost frame in root coordinates.
std::pair<int, int> framePosition(xcb_window_t window) {
  const xcb_window_t top = outermost(window);
  auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr);
  if (geometry == nullptr) return {-1, -1};
  const std::pair<int, int> at{geometry->x, geometry->y};
  std::free(geometry);
  return at;
}

long rss(const std::string& pid) {
  long total = 0;
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) total += std::strtol(line.c_str() + 6, nullptr, 10);
  }
  std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
  for (std::string child; children >> child;) total += rss(child);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "rss") {
    std::printf("%ld\n", rss(args[1]));
    return 0;
  }
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fputs("desktop_probe: no display\n", stderr);
    return 2;
  }
  screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  symbols = xcb_key_symbols_alloc(connection);
  const int width = screen->width_in_pixels, height = screen->height_in_pixels;

  if (args.size() >= 2 && args[0] == "keys") {
    const int delay = std::stoi(args[1]);
    for (std::size_t i = 2; i < args.size(); ++i) {
      if (i > 2 && delay > 0) {
        xcb_flush(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      }
      press(args[i]);
    }
    roundTrip();
    return 0;
  }
  const bool polled = args.size() >= 2 && args[1] == "--polled";
  const std::size_t first = polled ? 2 : 1;
  if (args.size() > first && args[0] == "shown") {
    const std::vector<std::string> keys(args.begin() + static_cast<std::ptrdiff_t>(first), args.end());
    if (polled) return areaChange(width / 2 - 16, height / 2 - 16, 32, 32, keys);
    return shownAfterMap(width / 2 - 16, height / 2 - 16, 32, 32, keys);
  }
  if (args.size() == 7 && args[0] == "redrawn" && polled) {
    return areaChange(std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]), std::stoi(args[5]), {args[6]});
  }
  if (args.size() == 3 && args[0] == "redrawn") {
    return redrawnAfterDamage(static_cast<xcb_window_t>(std::stoul(args[1], nullptr, 0)), args[2]);
  }
  if (args.size() == first + 2 && args[0] == "moved") {
    const auto window = static_cast<xcb_window_t>(std::stoul(args[first], nullptr, 0));
    if (!polled) return movedByEvent(window, args[first + 1]);
    const auto before = framePosition(window);
    return timeAfter({args[first + 1]}, [&] { return framePosition(window) != before; });
  }
  std::fputs("usage: desktop_probe keys|shown [--polled]|redrawn [--polled]|moved [--polled]|rss ...\n", stderr);
  return 2;
}
