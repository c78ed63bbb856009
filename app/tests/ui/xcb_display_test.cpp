#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "platform/linux/qt/DisplayLoss.hpp"
#include "platform/linux/qt/XcbDisplay.hpp"
#include "x11/XvfbSession.hpp"

namespace tavelin::app {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A display number nobody serves on this machine.
std::string absentDisplay() {
  for (int n = 59000; n < 59100; ++n) {
    struct stat st {};
    if (::stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0) return ":" + std::to_string(n);
  }
  return ":59999";
}

TEST(XcbDisplay, ADisplayThatCannotBeReachedIsASentenceNotAnAbort) {
  const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
  for (const std::string& display : {absentDisplay(), std::string("nonsense")}) {
    SCOPED_TRACE(display);
    const ScopedEnv env("DISPLAY", display.c_str());
    const auto prepared = XcbDisplay::prepare();
    ASSERT_FALSE(prepared);
    EXPECT_NE(prepared.error().find("cannot reach the X display \"" + display + "\""), std::string::npos)
        << prepared.error();
  }
}

TEST(XcbDisplay, AServedDisplayIsReady) {
  testing::XvfbSession x({.windowManager = false});
  ASSERT_TRUE(x.ok()) << x.reason();
  const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
  EXPECT_TRUE(XcbDisplay::prepare());
}

// The server goes away under a live connection: the loss is told once, and
// only once the connection has actually broken.
TEST(DisplayLoss, TellsOnceThatTheServerWentAway) {
  auto x = std::make_unique<testing::XvfbSession>(testing::XvfbSession::Options{.windowManager = false});
  ASSERT_TRUE(x->ok()) << x->reason();
  xcb_connection_t* connection = xcb_connect(x->display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(connection), 0);
  std::vector<std::string> told;
  DisplayLoss loss(connection, x->display(), [&](const std::string& sentence) { told.push_back(sentence); });
  EXPECT_FALSE(loss.check());

  const std::string display = x->display();
  x.reset();
  // The next round trip finds the server gone.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  ASSERT_NE(xcb_connection_has_error(connection), 0);
  EXPECT_TRUE(loss.check());
  EXPECT_FALSE(loss.check());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Lost the X display \"" + display + "\"", 0), 0u) << told[0];
  xcb_disconnect(connection);
}

}  // namespace
}  // namespace tavelin::app
