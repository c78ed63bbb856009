// The Permission tab: its cards and the copy-asking block follow what the
// permission controller found, and each card's button asks or opens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "controllers/settings/PermissionsPaneModel.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/ManualClock.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum Permission;
using CopyAsking = PermissionsPaneModel::CopyAsking;

const std::string tccDatabase = "/Library/Application Support/com.apple.TCC/TCC.db";
const std::string settingsPrefix = "x-apple.systempreferences:com.apple.preference.security?";

struct Rig {
  explicit Rig(const PermissionSet& permissions) {
    systemGrants(permissions);
    controller = PermissionController::start({probe, desktop, bundle, clock});
    model = std::make_unique<PermissionsPaneModel>(*controller, bundle);
  }

  void systemGrants(const PermissionSet& permissions) {
    probe.trusted = permissions.contains(accessibility);
    probe.keyMonitorInstalls = probe.hotKeyRegisters = permissions.contains(inputMonitoring);
    probe.readableFiles.clear();
    if (permissions.contains(fullDiskAccess)) probe.readableFiles.insert(tccDatabase);
  }

  // Status and button of each card, in order.
  std::vector<std::tuple<Status, std::string_view>> cards() const {
    std::vector<std::tuple<Status, std::string_view>> seen;
    for (const auto& card : model->state().value().cards) seen.emplace_back(card.status, card.button);
    return seen;
  }

  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::ManualClock clock;
  testing::FakeBundle bundle;
  std::shared_ptr<PermissionController> controller;
  std::unique_ptr<PermissionsPaneModel> model;
};

TEST(PermissionsPane, CardsAndTheCopyAskingFollowWhatIsGranted) {
  using Card = std::tuple<Status, std::string_view>;
  const Card granted{Status::granted, "Open"};
  struct Case {
    const char* name;
    PermissionSet granted;
    bool otherCopy;
    std::vector<Card> cards;
    std::optional<CopyAsking> copyAsking;
  };
  const std::string running = "/opt/tavelin/bin/tavelin";
  const std::string other = "/home/ada/tavelin/bin/tavelin";
  const Case cases[] = {
      {"all granted", {accessibility, inputMonitoring, fullDiskAccess}, true, {granted, granted, granted},
       std::nullopt},
      // The application still works without Full Disk Access.
      {"full disk access missing", {accessibility, inputMonitoring}, true,
       {granted, granted, {Status::off, "Grant"}}, std::nullopt},
      {"input monitoring missing", {accessibility, fullDiskAccess}, false,
       {granted, {Status::blocked, "Grant"}, granted}, CopyAsking{running, std::nullopt}},
      {"input monitoring missing, a second copy", {accessibility, fullDiskAccess}, true,
       {granted, {Status::blocked, "Grant"}, granted}, CopyAsking{running, other}},
      {"nothing", {}, false, {{Status::blocked, "Grant"}, {Status::blocked, "Grant"}, {Status::off, "Grant"}},
       CopyAsking{running, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.granted);
    if (c.otherCopy) rig.desktop.install(rig.bundle.identifier, other);
    rig.desktop.install(rig.bundle.identifier, running);
    rig.model->refresh();
    EXPECT_EQ(rig.cards(), c.cards);
    EXPECT_EQ(rig.model->state().value().copyAsking, c.copyAsking);
  }
}

TEST(PermissionsPane, CardsAreTitledAndExplainedInOrder) {
  Rig rig({});
  std::vector<std::tuple<Permission, std::string_view>> seen;
  for (const auto& card : rig.model->state().value().cards) seen.emplace_back(card.permission, card.title);
  EXPECT_THAT(seen, ElementsAre(std::tuple{accessibility, "Window control"},
                                std::tuple{inputMonitoring, "Global keys"},
                                std::tuple{fullDiskAccess, "File access"}));
  EXPECT_EQ(rig.model->state().value().cards[2].explanation,
            "Only needed if a command you bind reads somewhere the system protects — Desktop, Documents, Mail.");
}

TEST(PermissionsPane, AGrantInSystemSettingsShowsAtTheNextCheck) {
  Rig rig({accessibility});
  int published = 0;
  const Subscription watching = rig.model->state().subscribe([&](const PermissionsPaneModel::State&) { ++published; });
  published = 0;

  rig.systemGrants({accessibility, inputMonitoring});
  rig.clock.advance(2.9);
  EXPECT_EQ(std::get<0>(rig.cards()[1]), Status::blocked);
  rig.clock.advance(0.1);
  EXPECT_EQ(rig.cards()[1], (std::tuple<Status, std::string_view>{Status::granted, "Open"}));
  EXPECT_EQ(rig.model->state().value().copyAsking, std::nullopt);
  EXPECT_EQ(published, 1);

  // A check that finds nothing new redraws nothing.
  rig.clock.advance(3);
  EXPECT_EQ(published, 1);
}

TEST(PermissionsPane, TheButtonOpensWhatIsGrantedAndAsksForWhatIsNot) {
  Rig rig({accessibility});
  rig.model->press(accessibility);
  rig.model->press(inputMonitoring);
  rig.model->press(fullDiskAccess);
  // Only the request for Input Monitoring tries a tap, to be listed.
  EXPECT_EQ(rig.probe.eventTapAttempts, 1);
  EXPECT_THAT(rig.desktop.openedURLs,
              ElementsAre(settingsPrefix + "Privacy_Accessibility", settingsPrefix + "Privacy_ListenEvent",
                          settingsPrefix + "Privacy_AllFiles"));
  // The granted permission was only opened, never prompted for.
  EXPECT_THAT(rig.probe.trustPrompts, ::testing::Each(false));
  EXPECT_EQ(rig.desktop.selfActivations, 0);
}

}  // namespace
}  // namespace tavelin::app
