// The Permissions pane on Qt: its cards follow the permission controller's
// checks, and a blocked card's button checks again.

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
#include "ui/AccessibleNames.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/settings/PermissionsPane.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;

TEST(PermissionsPaneView, ABlockedCardSaysWhyAndChecksAgainOnClick) {
  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::ManualClock clock;
  testing::FakeBundle bundle;
  probe.grantAll();
  probe.windows = {false, "No window manager is running: nothing announces _NET_SUPPORTING_WM_CHECK."};
  const auto controller = PermissionController::start({probe, desktop, bundle, clock});
  PermissionsPane pane({*controller});
  pane.resize(600, 460);
  pane.show();

  // Title, status, what was found, and whether "Check again" is there.
  using Card = std::tuple<std::string, std::string, std::string, bool>;
  const auto cards = [&pane] {
    std::vector<Card> seen;
    for (const auto& card : pane.cards()) {
      seen.emplace_back(card.title->text().toStdString(), card.status->text().toStdString(),
                        card.detail->text().toStdString(), card.button->isVisibleTo(&pane));
    }
    return seen;
  };
  EXPECT_THAT(cards(), ElementsAre(Card{"Global keys", "granted", probe.keys.detail, false},
                                   Card{"Window control", "blocked", probe.windows.detail, true}));
  EXPECT_EQ(pane.cards()[1].button->text(), "Check again");
  EXPECT_THAT(testing::unnamedReachableControls(pane), ::testing::IsEmpty());
  testing::expectTabReachesEveryControlNamed(pane);
  EXPECT_EQ(pane.cards()[0].explanation->text(),
            "Receive the activation chord and global keys while another application has the keyboard.");

  // The window manager is back; the click finds it before any poll.
  probe.grantAll();
  QTest::mouseClick(pane.cards()[1].button, Qt::LeftButton);
  EXPECT_THAT(cards(), ElementsAre(Card{"Global keys", "granted", probe.keys.detail, false},
                                   Card{"Window control", "granted", probe.windows.detail, false}));
}

}  // namespace
}  // namespace tavelin::app
