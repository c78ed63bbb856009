/*
 * Drives X11WindowControl against the X desktop of X11DesktopTest, using xterm processes and
 * windows of the test's own. The tests cover a process's windows listed top first, its main and
 * focused windows, raising without focus, window kinds from _NET_WM_WINDOW_TYPE and transience,
 * and frames read and written with decorations, also from a maximized state and across xrandr
 * monitors. The fixture builds the control on the base client's connection after the base setup.
 * Its helpers turn elements into window ids and frames, which the tests compare with what xwininfo
 * reports. The window manager acts on its own time, so results are awaited with
 * XvfbSession::waitUntil.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop/X11DesktopTest.hpp"
#include "platform/linux/x11/X11WindowControl.hpp"

namespace tavelin::app::testing {
namespace {

class X11WindowControlTest : public X11DesktopTest {
 protected:
  // If the base setup fails fatally, windowControl is never built and gtest skips the test body.
  void SetUp() override {
    X11DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    windowControl = std::make_unique<X11WindowControl>(client->connection());
  }

  std::optional<xcb_window_t> windowOf(const ElementRef& element) { return X11WindowControl::windowOf(element); }

  // A window element without an id shows as XCB_NONE, so the list keeps its length and a
  // comparison with the expected ids fails visibly.
  std::vector<xcb_window_t> windowsOf(int pid) {
    std::vector<xcb_window_t> windows;
    for (const ElementRef& window : windowControl->windows(windowControl->applicationElement(pid))) {
      windows.push_back(windowOf(window).value_or(XCB_NONE));
    }
    return windows;
  }

  // Position and size are read separately and truncated to whole pixels; if either cannot be read,
  // there is no frame to compare.
  std::optional<PixelRect> frameOf(const ElementRef& window) {
    const auto position = windowControl->position(window);
    const auto size = windowControl->size(window);
    if (!position || !size) return std::nullopt;
    return PixelRect{static_cast<int>(position->x), static_cast<int>(position->y), static_cast<int>(size->width),
                     static_cast<int>(size->height)};
  }

  // Whether xwininfo finds the frame at the target's corner with its size
  // within a character cell, the step xterm sizes itself by.
  bool frameLandsOn(xcb_window_t window, const PixelRect& target) {
    // The position must match exactly, and width and height within 19 pixels: for a 700x500
    // target, a 693x494 frame passes.
    constexpr int cell = 20;
    const auto frame = frameByXwininfo(window);
    return frame && frame->x == target.x && frame->y == target.y && std::abs(frame->width - target.width) < cell &&
           std::abs(frame->height - target.height) < cell;
  }

  void moveTo(const ElementRef& window, const PixelRect& target) {
    windowControl->setPosition(window, {static_cast<double>(target.x), static_cast<double>(target.y)});
    windowControl->setSize(window, {static_cast<double>(target.width), static_cast<double>(target.height)});
  }

  std::unique_ptr<X11WindowControl> windowControl;
};

TEST_F(X11WindowControlTest, WindowsOfAProcessTopFirstWithTheFocusedOneOnlyWhenItIsTheirs) {
  EXPECT_TRUE(windowControl->isProcessTrusted(false));
  // The second window overlaps the first, and the xterm belongs to another process, giving a focus
  // that is not ours later on.
  const Xterm other = xterm("TavelinAlpha", "60x20+700+400");
  const xcb_window_t lower = ownWindow(WindowSpec({100, 100, 300, 200}));
  const xcb_window_t upper = ownWindow(WindowSpec({200, 150, 300, 200}));
  const ElementRef self = windowControl->applicationElement(::getpid());
  EXPECT_EQ(windowControl->windowKind(self), std::nullopt);  // an application, no window

  // Each of our two windows is activated in turn and must come first, as both the main and the
  // focused window.
  for (const auto& [front, back] : {std::pair{upper, lower}, std::pair{lower, upper}}) {
    activate(front);
    // xdotool returns once the window is active; the window manager may
    // restack it a moment later.
    EXPECT_TRUE(XvfbSession::waitUntil([&] { return windowsOf(::getpid()) == std::vector{front, back}; }))
        << "the activated window is not the first of ours";
    EXPECT_EQ(windowOf(windowControl->mainWindow(self)), front);
    EXPECT_EQ(windowOf(windowControl->focusedWindow(self)), front);
  }
  activate(other.window);
  EXPECT_FALSE(windowControl->focusedWindow(self)) << "the active window is not ours";
  // The loop activated lower last, so it stays our topmost even with the focus elsewhere.
  EXPECT_EQ(windowOf(windowControl->mainWindow(self)), lower) << "the main window is still our topmost";
  // The window manager may still be handing the focus over when xdotool
  // sees the active window change.
  EXPECT_TRUE(XvfbSession::waitUntil([&] {
    return windowOf(windowControl->focusedWindow(windowControl->applicationElement(other.pid))) == other.window;
  }));

  // Raising restacks without asking for the focus.
  windowControl->raise(windowControl->windows(self).back());
  EXPECT_TRUE(XvfbSession::waitUntil([&] { return rootWindows("_NET_CLIENT_LIST_STACKING").back() == upper; }));
  EXPECT_EQ(windowsOf(::getpid()).front(), upper);
  EXPECT_EQ(activeWindow(), other.window);
}

TEST_F(X11WindowControlTest, TheKindFollowsTheWindowType) {
  const xcb_window_t parent = ownWindow(WindowSpec({50, 50, 200, 150}));
  struct Case {
    std::vector<std::string> types;
    bool transient;
    WindowKind kind;
  };
  const std::vector<Case> cases = {
      {{}, false, WindowKind::standard},  // managed, no type, no owner: normal
      {{}, true, WindowKind::dialog},     // no type but transient for another: a dialog
      {{"_NET_WM_WINDOW_TYPE_NORMAL"}, false, WindowKind::standard},
      {{"_NET_WM_WINDOW_TYPE_DIALOG"}, false, WindowKind::dialog},
      {{"_NET_WM_WINDOW_TYPE_UTILITY"}, false, WindowKind::floating},
      {{"_NET_WM_WINDOW_TYPE_SPLASH"}, false, WindowKind::other},
      {{"_TAVELIN_UNHEARD_OF", "_NET_WM_WINDOW_TYPE_DIALOG"}, false, WindowKind::dialog},  // the first known type wins
  };
  // Each case adds a fresh window of the test's own and finds its element by matching the window
  // id among this process's windows.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.types.empty() ? "" : " " + c.types.back()) +
                 (c.transient ? " transient" : ""));
    WindowSpec spec({300, 300, 200, 150}, c.types);
    if (c.transient) spec.transientFor = parent;
    const xcb_window_t id = ownWindow(spec);
    ElementRef element;
    for (const ElementRef& candidate : windowControl->windows(windowControl->applicationElement(::getpid()))) {
      if (windowOf(candidate) == id) element = candidate;
    }
    ASSERT_TRUE(element);
    EXPECT_EQ(windowControl->windowKind(element), c.kind);
  }
}

TEST_F(X11WindowControlTest, TheFrameIsReadAndWrittenWithItsDecorations) {
  const Xterm xterm = this->xterm("TavelinAlpha", "60x20+100+80");
  activate(xterm.window);
  const ElementRef window = windowControl->focusedWindow(windowControl->applicationElement(xterm.pid));
  ASSERT_TRUE(window);
  const std::optional<PixelRect> decorated = frameByXwininfo(xterm.window);
  ASSERT_TRUE(decorated);
  // The frame read through the control includes the decorations xwininfo reports, not just the
  // client area.
  EXPECT_EQ(frameOf(window), decorated);
  EXPECT_EQ(decorated->x, 100) << "the geometry places the frame";

  // The targets include the screen's corner and a frame wider than the first one; each move is
  // awaited, and the size read back must then agree with xwininfo.
  for (const PixelRect target :
       {PixelRect{300, 200, 700, 500}, PixelRect{0, 0, 400, 300}, PixelRect{40, 500, 900, 380}}) {
    SCOPED_TRACE(::testing::Message() << target.x << "," << target.y << " " << target.width << "x" << target.height);
    moveTo(window, target);
    EXPECT_TRUE(XvfbSession::waitUntil([&] { return frameLandsOn(xterm.window, target); }));
    EXPECT_EQ(frameOf(window), frameByXwininfo(xterm.window));
  }
}

// The window manager keeps a maximized window where it is, so a move must
// take it out of that state first.
TEST_F(X11WindowControlTest, AMaximizedWindowMovesToo) {
  const Xterm xterm = this->xterm("TavelinAlpha");
  // The maximize request goes to the root as a _NET_WM_STATE client message with both substructure
  // masks, so the window manager handles it; 1 adds both states at once, and sync sends it before
  // the wait.
  xcb_client_message_event_t maximize{};
  maximize.response_type = XCB_CLIENT_MESSAGE;
  maximize.format = 32;
  maximize.window = xterm.window;
  maximize.type = atom("_NET_WM_STATE");
  maximize.data.data32[0] = 1;  // add
  maximize.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
  maximize.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  xcb_send_event(client->connection(), 0, client->root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&maximize));
  client->sync();
  // The maximized frame fills the whole 1440x900 screen.
  ASSERT_TRUE(XvfbSession::waitUntil([&] { return frameByXwininfo(xterm.window) == PixelRect{0, 0, 1440, 900}; }));

  activate(xterm.window);
  const PixelRect target{200, 150, 600, 400};
  moveTo(windowControl->focusedWindow(windowControl->applicationElement(xterm.pid)), target);
  EXPECT_TRUE(XvfbSession::waitUntil([&] { return frameLandsOn(xterm.window, target); }));
}

TEST_F(X11WindowControlTest, PositionsCountFromThePrimaryMonitorsCorner) {
  // The primary on the right, shorter than the other.
  ASSERT_TRUE(session().run({"xrandr", "--setmonitor", "left", "720/190x900/238+0+0", "screen"}));
  ASSERT_TRUE(session().run({"xrandr", "--setmonitor", "*right", "720/190x600/238+720+0", "none"}));
  const Xterm xterm = this->xterm("TavelinAlpha", "60x20+800+100");
  activate(xterm.window);
  const ElementRef window = windowControl->focusedWindow(windowControl->applicationElement(xterm.pid));
  ASSERT_TRUE(window);
  const std::optional<PixelRect> frame = frameByXwininfo(xterm.window);
  ASSERT_TRUE(frame);
  // The position reads x relative to the primary's corner: a frame at root x 820 reads as 100.
  EXPECT_EQ(windowControl->position(window), (Point{frame->x - 720.0, static_cast<double>(frame->y)}));
  // A negative x lands left of the primary: -700 + 720 gives root x 20.
  windowControl->setPosition(window, {-700, 50});
  EXPECT_TRUE(XvfbSession::waitUntil([&] {
    const auto moved = frameByXwininfo(xterm.window);
    return moved && moved->x == 20 && moved->y == 50;
  }));
}

}  // namespace
}  // namespace tavelin::app::testing
