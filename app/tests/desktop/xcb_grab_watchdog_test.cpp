#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fakes/ManualClock.hpp"
#include "platform/linux/x11/XcbGrabWatchdog.hpp"
#include "x11/XcbClient.hpp"
#include "x11/XvfbSession.hpp"

namespace tavelin::app::testing {
namespace {

using std::chrono::milliseconds;

// Whether `client` can have the keyboard right now; it gives it back at once.
bool keyboardFreeFor(const XcbClient& client) {
  auto* reply = xcb_grab_keyboard_reply(
      client.connection(),
      xcb_grab_keyboard(client.connection(), 0, client.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                        XCB_GRAB_MODE_ASYNC),
      nullptr);
  const bool free = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  xcb_ungrab_keyboard(client.connection(), XCB_CURRENT_TIME);
  client.sync();
  return free;
}

class XcbGrabWatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.ok()) << session.reason();
    us = std::make_unique<XcbClient>(session.display());
    other = std::make_unique<XcbClient>(session.display());
    ASSERT_TRUE(us->ok() && other->ok());
    auto* reply = xcb_grab_keyboard_reply(
        us->connection(),
        xcb_grab_keyboard(us->connection(), 1, us->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    ASSERT_TRUE(reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS);
    std::free(reply);
    ASSERT_FALSE(keyboardFreeFor(*other)) << "the grab is ours";
  }

  XvfbSession session;
  std::unique_ptr<XcbClient> us;
  std::unique_ptr<XcbClient> other;
  ManualClock main;  // a main thread that runs only when the test says so
  std::vector<std::string> reports;
};

// The main thread stops beating while we hold the keyboard: another client
// soon has it, and the main thread hears of it when it runs again.
TEST_F(XcbGrabWatchdogTest, AStalledMainThreadGivesTheKeyboardBack) {
  XcbGrabWatchdog watchdog(us->connection(), main, [&](const std::string& s) { reports.push_back(s); },
                           milliseconds(100));
  EXPECT_TRUE(XvfbSession::waitUntil([&] { return keyboardFreeFor(*other); }, std::chrono::seconds(2)));
  EXPECT_EQ(watchdog.rescues(), 1);
  EXPECT_TRUE(reports.empty()) << "reported on the main thread only";
  main.advance(0.025);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("let go of the keyboard"), std::string::npos) << reports[0];
}

// A main thread that keeps beating keeps its grab.
TEST_F(XcbGrabWatchdogTest, ABeatingMainThreadKeepsTheKeyboard) {
  XcbGrabWatchdog watchdog(us->connection(), main, {}, milliseconds(300));
  // Beats every few milliseconds for three times the limit.
  XvfbSession::waitUntil(
      [&] {
        main.advance(0.025);
        return false;
      },
      milliseconds(900));
  EXPECT_EQ(watchdog.rescues(), 0);
  EXPECT_FALSE(keyboardFreeFor(*other));
}

}  // namespace
}  // namespace tavelin::app::testing
