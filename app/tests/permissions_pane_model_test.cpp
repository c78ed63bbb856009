// The Permission tab: a card per capability follows what the permission
// controller found, and a blocked card's button checks again at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "controllers/settings/PermissionsPaneModel.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/ManualClock.hpp"

namespace tavelin::app {
namespace {

using enum Permission;
using Card = PermissionsPaneModel::Card;

// Builds a controller on the fakes and a pane model on it. model is declared after controller, so
// it is destroyed first.
struct Rig {
  Rig() {
    controller = PermissionController::start({probe, desktop, bundle, clock});
    model = std::make_unique<PermissionsPaneModel>(*controller);
  }
  // Cards are indexed by the Permission value cast to an index, so the enum's order is the order
  // of the cards.
  const Card& card(Permission permission) const {
    return model->state().value().cards[static_cast<std::size_t>(permission)];
  }

  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::ManualClock clock;
  testing::FakeBundle bundle;
  std::shared_ptr<PermissionController> controller;
  std::unique_ptr<PermissionsPaneModel> model;
  testing::LogRecorder log;
};

TEST(PermissionsPane, GrantedCardsSayWhatWasFoundAndHaveNoButton) {
  Rig rig;
  rig.probe.grantAll();
  // Pressing a card's button rechecks at once, so the granted results show without advancing the
  // clock.
  rig.model->press(globalKeys);  // or the next poll
  EXPECT_EQ(rig.card(globalKeys),
            (Card{globalKeys, "Global keys", Status::granted,
                  "Receive the activation chord and global keys while another application has the keyboard.",
                  rig.probe.keys.detail, false}));
  EXPECT_EQ(rig.card(windowControl),
            (Card{windowControl, "Window control", Status::granted,
                  "Move and resize other applications' windows, and bring an application's window to the front.",
                  "Openbox carries out window moves and activation.", false}));
}

TEST(PermissionsPane, ABlockedCardSaysWhyAndItsButtonChecksAgainAtOnce) {
  Rig rig;
  rig.probe.grantAll();
  rig.probe.windows = {false, "No window manager is running: nothing announces _NET_SUPPORTING_WM_CHECK."};
  // One poll interval makes the controller run the probe again, and the model follows the new
  // result.
  rig.clock.advance(PermissionController::pollInterval);
  EXPECT_EQ(rig.card(globalKeys).status, Status::granted);
  EXPECT_EQ(rig.card(windowControl).status, Status::blocked);
  EXPECT_EQ(rig.card(windowControl).detail, rig.probe.windows.detail);
  EXPECT_TRUE(rig.card(windowControl).checkAgain);

  // Pressed while nothing changed, the answer still reaches the log.
  rig.model->press(windowControl);
  // The log line joins the status and the card title with a middle dot and ends with the probe's
  // own sentence.
  EXPECT_TRUE(rig.log.has(LogLevel::Info,
                          "blocked · Checked again: Window control. No window manager is running: nothing announces "
                          "_NET_SUPPORTING_WM_CHECK."));

  // The window manager comes back: "Check again" finds it without waiting
  // for the poll.
  rig.probe.grantAll();
  // Counting probe checks shows that the press itself, not a poll, ran exactly one check.
  const int checks = rig.probe.checks;
  rig.model->press(windowControl);
  EXPECT_EQ(rig.probe.checks, checks + 1);
  EXPECT_EQ(rig.card(windowControl).status, Status::granted);
  // Once granted, the card loses its Check again button.
  EXPECT_FALSE(rig.card(windowControl).checkAgain);
  EXPECT_TRUE(rig.log.has(LogLevel::Info,
                          "granted · Checked again: Window control. Openbox carries out window moves and activation."));
}

}  // namespace
}  // namespace tavelin::app
