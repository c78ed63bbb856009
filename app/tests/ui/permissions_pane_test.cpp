// The Permissions pane on Qt: its cards and the copy-asking block follow the
// permission controller's checks, and a card's button asks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controllers/PermissionController.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/ManualClock.hpp"
#include "ui/DetailRow.hpp"
#include "ui/PathLabel.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/settings/PermissionsPane.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;

TEST(PermissionsPaneView, ABlockedCopyShowsItsCardsAndWhoIsAskingUntilGranted) {
  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::ManualClock clock;
  testing::FakeBundle bundle;
  const std::string running = bundle.path();
  const std::string other = "/home/ada/tavelin/bin/tavelin";
  desktop.install(bundle.identifier, other);
  desktop.install(bundle.identifier, running);
  const auto controller = PermissionController::start({probe, desktop, bundle, clock});
  PermissionsPane pane({*controller, bundle});
  pane.resize(600, 460);
  pane.show();

  const auto cards = [&pane] {
    std::vector<std::tuple<std::string, std::string, std::string>> seen;
    for (const auto& card : pane.cards()) {
      seen.emplace_back(card.title->text().toStdString(), card.status->text().toStdString(),
                        card.button->text().toStdString());
    }
    return seen;
  };
  using Card = std::tuple<std::string, std::string, std::string>;
  EXPECT_THAT(cards(), ElementsAre(Card{"Window control", "blocked", "Grant"},
                                   Card{"Global keys", "blocked", "Grant"},
                                   Card{"File access", "off", "Grant"}));
  EXPECT_EQ(pane.cards()[0].explanation->text(),
            "Move and resize other applications' windows, and register hotkeys that fire while another app is in "
            "front.");
  ASSERT_TRUE(pane.copyAsking().isVisibleTo(&pane));
  EXPECT_EQ(pane.running().shownPath().toStdString(), running);
  EXPECT_TRUE(pane.alsoInstalledRow().isVisibleTo(&pane));
  EXPECT_EQ(pane.alsoInstalled().shownPath().toStdString(), other);

  // Grant asks the system.
  QTest::mouseClick(pane.cards()[0].button, Qt::LeftButton);
  EXPECT_THAT(probe.trustPrompts, ::testing::Contains(true));

  // Granted in the system's settings: the next check shows it.
  probe.trusted = probe.keyMonitorInstalls = probe.hotKeyRegisters = true;
  clock.advance(3);
  EXPECT_THAT(cards(), ElementsAre(Card{"Window control", "granted", "Open"},
                                   Card{"Global keys", "granted", "Open"},
                                   Card{"File access", "off", "Grant"}));
  EXPECT_FALSE(pane.copyAsking().isVisibleTo(&pane));
}

}  // namespace
}  // namespace tavelin::app
