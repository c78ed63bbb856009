/*
 * Tests PermissionController on a fake probe, desktop, bundle and manual clock. A Rig sets which
 * capabilities the probe reports, starts a controller and counts how often its granted set is
 * published after start-up. The tests check four things: each capability follows its own probe
 * check and keeps its sentence; only a change is published, and only a change of the granted set
 * is logged; the controller polls every three seconds and rechecks when its own app becomes
 * active, and both stop when it is destroyed; and it reports a given other installed copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controllers/PermissionController.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/ManualClock.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Line = testing::LogRecorder::Line;
using enum Permission;

// A bundle with fixed versions. identifier and location are public so a case can change the
// identifier before start, and location is the path the install cases count as this copy.
class FixedBundle final : public Bundle {
 public:
  std::optional<std::string> shortVersion() const override { return "1.0"; }
  std::optional<std::string> buildVersion() const override { return "1"; }
  std::string path() const override { return location; }
  std::string bundleIdentifier() const override { return identifier; }

  std::string identifier = "org.tavelin.Tavelin";
  std::string location = "/Applications/Tavelin.app";
};

// The fakes a controller runs on, and a count of what it published after
// start-up.
struct Rig {
  // The two checks answer independently: globalKeys sets only the keys check and windowControl
  // only the windows check, each with its own detail sentence, so a test can compare what the
  // controller shows against the probe.
  void sessionAllows(const PermissionSet& permissions) {
    probe.keys = permissions.contains(globalKeys) ? CapabilityCheck{true, "keys ok"}
                                                  : CapabilityCheck{false, "No connection to an X server."};
    probe.windows = permissions.contains(windowControl) ? CapabilityCheck{true, "Openbox moves windows."}
                                                        : CapabilityCheck{false, "No window manager is running."};
  }

  std::shared_ptr<PermissionController> start() {
    auto controller = PermissionController::start({probe, desktop, bundle, clock});
    // Subscribing delivers the current value at once, which the reset on the next line keeps out
    // of the count.
    subscription = controller->granted().subscribe([this](const PermissionSet&) { ++publications; });
    publications = 0;  // the subscription's own first delivery
    return controller;
  }

  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::ManualClock clock;
  FixedBundle bundle;
  testing::LogRecorder log;
  Subscription subscription;
  int publications = 0;
};

TEST(PermissionController, EachCapabilityIsFoundByItsOwnCheckWithItsSentence) {
  struct Case {
    const char* name;
    PermissionSet allowed;
    bool operational;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"keys only", {globalKeys}, false},
      {"windows only", {windowControl}, false},
      {"both", {globalKeys, windowControl}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig per case, so no clock, subscription or log carries over from an earlier case.
    Rig rig;
    rig.sessionAllows(c.allowed);
    const auto controller = rig.start();
    // The granted set equals exactly what the probe allowed, and isOperational holds only in the
    // case where both are granted.
    EXPECT_EQ(controller->granted().value(), c.allowed);
    EXPECT_EQ(controller->isOperational(), c.operational);
    EXPECT_EQ(controller->detail(globalKeys), rig.probe.keys.detail);
    EXPECT_EQ(controller->detail(windowControl), rig.probe.windows.detail);
  }
}

TEST(PermissionController, OnlyAChangeIsPublishedAndLoggedWithSortedNames) {
  Rig rig;
  rig.sessionAllows({globalKeys, windowControl});
  const auto controller = rig.start();
  // Start-up logs the first granted set once, at Info, with the names joined by comma in sorted
  // order.
  EXPECT_THAT(rig.log.lines(), ElementsAre(Line{LogLevel::Info, "granted globalKeys, windowControl"}));
  rig.log.clear();

  // A refresh that finds the same results with the same sentences publishes nothing and logs
  // nothing.
  controller->refresh();
  EXPECT_EQ(rig.publications, 0);
  EXPECT_THAT(rig.log.lines(), IsEmpty());

  // The window manager goes away.
  rig.sessionAllows({globalKeys});
  controller->refresh();
  EXPECT_EQ(rig.publications, 1);
  // Losing a capability is logged at Default level with the word blocked and the lost names.
  EXPECT_THAT(rig.log.lines(), ElementsAre(Line{LogLevel::Default, "blocked windowControl"}));
  EXPECT_EQ(controller->detail(windowControl), "No window manager is running.");
  rig.log.clear();

  // A new reason for the same block is published for the pane, not logged.
  rig.probe.windows.detail = "Openbox does not announce _NET_MOVERESIZE_WINDOW in _NET_SUPPORTED.";
  controller->refresh();
  // publications goes from 1 to 2 although the granted set is the same as after the previous
  // refresh.
  EXPECT_EQ(rig.publications, 2);
  EXPECT_EQ(controller->detail(windowControl), rig.probe.windows.detail);
  EXPECT_THAT(rig.log.lines(), IsEmpty());
}

TEST(PermissionController, PollsEveryThreeSecondsAndChecksWhenWeBecomeActive) {
  Rig rig;
  rig.sessionAllows({globalKeys, windowControl});
  auto controller = rig.start();
  rig.log.clear();

  rig.sessionAllows({globalKeys});  // the window manager went away
  // No check runs before a full interval: at 2.9 seconds nothing is logged, and the tick at 3.0
  // finds windowControl gone.
  rig.clock.advance(2.9);
  EXPECT_THAT(rig.log.lines(), IsEmpty());
  rig.clock.advance(0.1);
  EXPECT_THAT(rig.log.lines(), ElementsAre(Line{LogLevel::Default, "blocked windowControl"}));
  EXPECT_FALSE(controller->isOperational());

  rig.sessionAllows({globalKeys, windowControl});
  // The next tick, three seconds after the previous one, finds windowControl back.
  rig.clock.advance(3);
  EXPECT_TRUE(controller->isOperational());
  EXPECT_EQ(rig.clock.pendingCount(), 1U);  // one next tick, however long it has run

  rig.log.clear();
  rig.sessionAllows({});
  // Activating an app with another bundle identifier triggers no check, although the probe now
  // allows nothing.
  rig.desktop.activateApp(rig.desktop.addApp("Other", "org.example.other"));
  EXPECT_THAT(rig.log.lines(), IsEmpty());  // someone else's activation is not ours
  // Activating desktop.self checks at once, without waiting for the poll, and logs both blocked
  // names in one line.
  rig.desktop.activateApp(rig.desktop.self);
  EXPECT_THAT(rig.log.lines(), ElementsAre(Line{LogLevel::Default, "blocked globalKeys, windowControl"}));

  // The poll and the activation go quiet with the controller.
  controller.reset();
  // Destroying the controller leaves no scheduled tick on the clock.
  EXPECT_EQ(rig.clock.pendingCount(), 0U);
  rig.log.clear();
  rig.sessionAllows({globalKeys});
  rig.desktop.activateApp(rig.desktop.self);
  rig.clock.advance(10);
  // Neither the activation nor ten seconds of clock produce a check once the controller is gone.
  EXPECT_THAT(rig.log.lines(), IsEmpty());
}

TEST(PermissionController, OtherInstallIsTheFirstCopyElsewhere) {
  struct Case {
    const char* name;
    std::string identifier;
    std::vector<std::string> installed;
    std::optional<std::string> other;
  };
  // Installed paths are compared after normalizing ".", "..", doubled and trailing slashes, so
  // each spelling in the third case is this copy; the reported other copy comes back normalized,
  // and an empty bundle identifier reports none even with a copy installed.
  const Case cases[] = {
      {"none installed", "org.tavelin.Tavelin", {}, std::nullopt},
      {"only this copy", "org.tavelin.Tavelin", {"/Applications/Tavelin.app"}, std::nullopt},
      {"this copy spelt otherwise",
       "org.tavelin.Tavelin",
       {"/Applications/./Tavelin.app/", "/Applications//Tavelin.app", "/Library/../Applications/Tavelin.app"},
       std::nullopt},
      {"a second copy",
       "org.tavelin.Tavelin",
       {"/Applications/Tavelin.app/", "/Users/ada/Downloads/./Tavelin.app/", "/Volumes/Old/Tavelin.app"},
       "/Users/ada/Downloads/Tavelin.app"},
      {"no bundle id", "", {"/Users/ada/Downloads/Tavelin.app"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.bundle.identifier = c.identifier;
    // Each path is registered on the fake desktop under the case's identifier before the
    // controller is started.
    for (const auto& url : c.installed) rig.desktop.install(c.identifier, url);
    auto controller = rig.start();
    EXPECT_EQ(controller->otherInstall(), c.other);
  }
}

}  // namespace
}  // namespace tavelin::app
