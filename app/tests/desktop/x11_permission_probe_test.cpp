#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>

#include "platform/linux/x11/X11PermissionProbe.hpp"
#include "platform/linux/x11/XcbHotkeyService.hpp"
#include "x11/XcbClient.hpp"
#include "x11/XvfbSession.hpp"

namespace tavelin::app::testing {
namespace {

constexpr std::uint16_t kAllFour = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;
constexpr const char* kNoWindowManager = "No window manager is running: nothing announces _NET_SUPPORTING_WM_CHECK.";

TEST(X11PermissionProbe, GlobalKeysAreGrantedWhileTheServerGivesTheTestChordAndItIsGivenBack) {
  XvfbSession session(XvfbSession::Options{.windowManager = false});
  ASSERT_TRUE(session.ok()) << session.reason();
  XcbClient us(session.display());
  XcbClient other(session.display());
  XcbHotkeyService hotkeys(us.connection(), us.root());
  X11PermissionProbe probe(us.connection(), hotkeys);

  EXPECT_EQ(probe.globalKeys(), (CapabilityCheck{true, "The X server gives Tavelin the chords it asks for."}));
  EXPECT_TRUE(other.keyIsFree(XK_Escape));

  // Someone else holding the test chord is what a refusal looks like here.
  ASSERT_TRUE(other.grab(XK_Escape, kAllFour));
  const CapabilityCheck refused = probe.globalKeys();
  EXPECT_FALSE(refused.granted);
  EXPECT_EQ(refused.detail,
            "The X server refused a test chord (Ctrl+Alt+Shift+Super+Escape): another program holds it.");

  // On a Wayland desktop the grab would succeed and still miss most keys.
  // Window moves reach only X11 windows there too; both say what is supported.
  X11PermissionProbe onWayland(us.connection(), hotkeys, {.screenNumber = 0, .wayland = true});
  for (const CapabilityCheck& check : {onWayland.globalKeys(), onWayland.windowControl()}) {
    EXPECT_FALSE(check.granted);
    EXPECT_NE(check.detail.find("sway"), std::string::npos) << check.detail;
  }
}

// Window control follows the window manager: granted while openbox runs,
// blocked once it is gone (its stale root property notwithstanding), granted
// again when it comes back.
TEST(X11PermissionProbe, WindowControlFollowsTheWindowManager) {
  XvfbSession session(XvfbSession::Options{.windowManager = false});
  ASSERT_TRUE(session.ok()) << session.reason();
  XcbClient us(session.display());
  XcbHotkeyService hotkeys(us.connection(), us.root());
  X11PermissionProbe probe(us.connection(), hotkeys);
  EXPECT_EQ(probe.windowControl(), (CapabilityCheck{false, kNoWindowManager}));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const pid_t manager = session.spawn({"openbox"});
    ASSERT_GT(manager, 0);
    EXPECT_TRUE(XvfbSession::waitUntil([&] { return probe.windowControl().granted; }));
    EXPECT_EQ(probe.windowControl().detail, "Openbox carries out window moves and activation.");

    ::kill(manager, SIGKILL);
    ::waitpid(manager, nullptr, 0);
    EXPECT_TRUE(XvfbSession::waitUntil([&] { return !probe.windowControl().granted; }));
    EXPECT_EQ(probe.windowControl().detail, kNoWindowManager);
  }
}

TEST(X11PermissionProbe, WithoutAServerNothingIsGranted) {
  // A display that does not exist gives a connection in its error state.
  XcbClient dead("unix:/nonexistent/tavelin-test-display");
  ASSERT_FALSE(dead.ok());
  XcbHotkeyService hotkeys(dead.connection(), 0);
  X11PermissionProbe probe(dead.connection(), hotkeys);
  EXPECT_EQ(probe.globalKeys(), (CapabilityCheck{false, "No connection to an X server."}));
  EXPECT_EQ(probe.windowControl(), (CapabilityCheck{false, "No connection to an X server."}));
}

}  // namespace
}  // namespace tavelin::app::testing
