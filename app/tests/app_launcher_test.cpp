/*
 * Tests AppLauncher against a fake desktop and a manual clock: a recent list of other applications
 * fed by activation notifications, toggling to the other recent application, and opening by path
 * or desktop entry id with a sentence saying why not. The fixture registers the launcher for
 * activations in its constructor and adds three fake apps, one without a name. Every open goes
 * through the fixture's open(), which requires the completion to arrive later, through the clock's
 * queue, exactly once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controllers/AppLauncher.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/ManualClock.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;

class AppLauncherTest : public ::testing::Test {
 protected:
  // Registering here, before any test body runs, lets the recent list hear every activateApp the
  // tests make.
  AppLauncherTest() { launcher.observeActivations(); }

  // Opens and returns what the completion said, checking it came once and
  // only through the main queue.
  std::optional<std::string> open(const std::string& identifier) {
    int calls = 0;
    std::optional<std::string> answer;
    // The completion captures the locals by reference, so it has to run before open() returns; the
    // drain below is what makes it run.
    launcher.open(identifier, [&](std::optional<std::string> failure) {
      ++calls;
      answer = std::move(failure);
    });
    // Zero calls right after the call shows the completion is queued rather than called inline.
    EXPECT_EQ(calls, 0);
    clock.drain();
    // Exactly one after draining shows it is neither dropped nor repeated.
    EXPECT_EQ(calls, 1);
    return answer;
  }

  testing::FakeDesktop desktop;
  testing::ManualClock clock;
  // The third argument gives the home folder that a leading "~" expands to, as the first row of
  // the opening test shows.
  AppLauncher launcher{desktop, clock, [] { return std::string("/home/ada"); }};
  std::shared_ptr<testing::FakeApp> a = desktop.addApp("A", "org.example.a");
  std::shared_ptr<testing::FakeApp> b = desktop.addApp("B", "org.example.b");
  // c has no name, so failing to bring it forward gives the generic "that application" sentence.
  std::shared_ptr<testing::FakeApp> c = desktop.addApp(std::nullopt, "org.example.c");
};

// Traced: after a, b, c the list is [c, b], newest first and capped at two, so a drops off;
// activating b again moves it to the front without a duplicate.
TEST_F(AppLauncherTest, RecentHoldsTheTwoLatestOtherApplications) {
  desktop.activateApp(a);
  desktop.activateApp(b);
  desktop.activateApp(c);
  EXPECT_THAT(launcher.recent(), ElementsAre(c, b));
  desktop.activateApp(b);
  EXPECT_THAT(launcher.recent(), ElementsAre(b, c));
  // Activations of the launcher's own process and a null app are ignored.
  desktop.activateApp(desktop.self);
  EXPECT_THAT(launcher.recent(), ElementsAre(b, c));
  launcher.appActivated(nullptr);
  EXPECT_THAT(launcher.recent(), ElementsAre(b, c));

  // Marking c terminated does not drop it at once; the next activation prunes it, leaving [a, b].
  c->terminated = true;  // a terminated entry goes at the next activation
  desktop.activateApp(a);
  EXPECT_THAT(launcher.recent(), ElementsAre(a, b));
}

TEST_F(AppLauncherTest, ToggleSwitchesToTheOtherRecentApplication) {
  // With nothing recorded, toggle returns a sentence rather than nullopt, which means success.
  EXPECT_EQ(launcher.toggle(), "There is no other application to switch to yet.");

  desktop.activateApp(b);
  desktop.activateApp(c);
  // Recent is [c, b] and c is frontmost, so c is skipped and b is activated.
  EXPECT_EQ(launcher.toggle(), std::nullopt);  // c is in front, so b
  EXPECT_EQ(b->activations, 1);
  EXPECT_EQ(c->activations, 0);

  // A refused activation is reported with the app's name.
  b->acceptsActivation = false;
  EXPECT_EQ(launcher.toggle(), "Could not bring B forward.");
  b->terminated = true;
  // With b terminated and c in front, no candidate remains.
  EXPECT_EQ(launcher.toggle(), "There is no other application to switch to yet.");

  desktop.frontmost = nullptr;  // with nothing in front every live entry counts
  c->acceptsActivation = false;
  EXPECT_EQ(launcher.toggle(), "Could not bring that application forward.");
}

TEST_F(AppLauncherTest, OpensByPathOrBundleIdAndSaysWhyNot) {
  // Only listed paths count as applications, so Missing.app is refused despite its extension.
  desktop.applicationBundles = {"/home/ada/Apps/Editor.APP", "/opt/x.desktop"};
  desktop.install("org.example.a", "/usr/share/applications/org.example.a.desktop");
  desktop.openHandler = [](const std::string& url, const OpenConfiguration&, auto completion) {
    // The fake handler reports a reason only for URLs ending in x.desktop, which the launcher
    // folds into "Could not open …: reason".
    completion(OpenResult{nullptr, url.ends_with("x.desktop") ? std::optional<std::string>("it crashed") : std::nullopt});
  };

  struct Case {
    std::string identifier;
    std::optional<std::string> failure;
    std::optional<std::string> openedUrl;
  };
  // Each row gives the identifier, the expected failure sentence and the URL the desktop should
  // have been asked to open, if any.
  const Case cases[] = {
      {"~/Apps/Editor.APP", std::nullopt, "/home/ada/Apps/Editor.APP"},
      {"~/Apps/Missing.app", "/home/ada/Apps/Missing.app is not an application.", std::nullopt},
      {"/etc/passwd", "/etc/passwd is not an application.", std::nullopt},
      {"org.example.a", std::nullopt, "/usr/share/applications/org.example.a.desktop"},
      {"org.example.none", "No application on this computer has the desktop entry id org.example.none.", std::nullopt},
      {"/opt/x.desktop", "Could not open /opt/x.desktop: it crashed", "/opt/x.desktop"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.identifier);
    // Cleared so each row's checks see only its own request.
    desktop.opened.clear();
    EXPECT_EQ(open(row.identifier), row.failure);
    if (row.openedUrl) {
      ASSERT_EQ(desktop.opened.size(), 1u);
      EXPECT_EQ(desktop.opened[0].url, *row.openedUrl);
      // Every open asks for no arguments and no new instance.
      EXPECT_TRUE(desktop.opened[0].configuration.arguments.empty());
      EXPECT_FALSE(desktop.opened[0].configuration.createsNewInstance);
    } else {
      // A rejected identifier never reaches the desktop.
      EXPECT_TRUE(desktop.opened.empty());
    }
  }
}

}  // namespace
}  // namespace tavelin::app

namespace tavelin::app {
namespace {

// The typing window hands the focus back just before the action runs; the
// desktop may still report the typing window in front. The application the
// binding fired from is what counts.
TEST_F(AppLauncherTest, ToggleGoesByTheApplicationTheBindingFiredFrom) {
  desktop.activateApp(a);
  desktop.activateApp(b);
  desktop.frontmost = desktop.self;
  // Passing b makes toggle treat b as the front app although the desktop reports its own process,
  // so the other recent entry, a, is activated.
  EXPECT_EQ(launcher.toggle(b), std::nullopt);
  EXPECT_EQ(a->activations, 1);
  EXPECT_EQ(b->activations, 0);
}

}  // namespace
}  // namespace tavelin::app
