/*
 * Tests the About pane built on a temporary core, a fake bundle, a fixed system description and a
 * fake desktop. The version row copies a full version line to the clipboard and shows "Copied" for
 * a time set by the fake clock. The configuration file can be revealed at once, but the log only
 * after it exists and the pane refreshes. A failed reveal is reported in the pane's status line.
 * The fixture shows the pane before each test so that mouse clicks land on laid-out widgets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <fstream>

#include <tavelin/lib.hpp>

#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/TempCore.hpp"
#include "ui/AccessibleNames.hpp"
#include "ui/QtEventLoop.hpp"
#include "platform/OperatingSystem.hpp"
#include "platform/linux/qt/QtPasteboard.hpp"
#include "ui/AboutPane.hpp"
#include "ui/FactRow.hpp"
#include "ui/PathLabel.hpp"
#include "ui/RevealButton.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
namespace {

// Returns a fixed description, so the clipboard text in the version test can be compared whole,
// whatever machine runs it.
struct FixedSystem final : OperatingSystem {
  std::string versionDescription() const override { return "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0"; }
};

class AboutPaneTest : public ::testing::Test {
 protected:
  // Bundle version is the core's own version and build "42", so the version value reads "<version>
  // (42)".
  void SetUp() override {
    bundle.version = core_version();
    bundle.build = "42";
    pane.resize(560, 460);
    pane.show();
  }

  testing::TempCore temp;
  testing::FakeBundle bundle;
  FixedSystem system;
  testing::FakeDesktop desktop;
  QtPasteboard pasteboard;
  // Nothing creates this file in SetUp; the log test writes it itself to turn Reveal Log on.
  std::filesystem::path logFile = temp.folder / "Logs" / "Tavelin.log";
  // Declared last because members are initialised in declaration order and the pane is built from
  // references to every member above it. The test expects the configuration file under the folder
  // given last to show as "~/config.json".
  AboutPane pane{{*temp.core, bundle, system, desktop, temp.clock, pasteboard, logFile, temp.folder.path().string()}};
};

TEST_F(AboutPaneTest, ClickingTheVersionCopiesTheFullTextAndSaysCopiedForAMoment) {
  const QString version = QString::fromStdString(core_version() + " (42)");
  EXPECT_EQ(pane.versionValue().text(), version);
  // Seeding the clipboard with other text proves that the click below is what writes it.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));

  QTest::mouseClick(&pane.versionRow(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString("Tavelin " + core_version() + " (42) · core " + core_version() +
                                   " · Debian GNU/Linux 12 (bookworm) · Linux 6.1.0"));
  EXPECT_EQ(pane.versionValue().text(), "Copied");
  // The fake clock moves only when told: "Copied" still shows after 1.39 s and is gone by 1.41 s,
  // so the value switches back between the two.
  temp.clock.advance(1.39);
  EXPECT_EQ(pane.versionValue().text(), "Copied");
  temp.clock.advance(0.02);
  EXPECT_EQ(pane.versionValue().text(), version);
  EXPECT_EQ(pane.versionRow().toolTip(), "Copy the version, for a bug report");
}

TEST_F(AboutPaneTest, RevealsTheFilesItNamesAndTheLogOnlyOnceItExists) {
  const std::string config = temp.path.string();
  EXPECT_EQ(pane.configurationValue().toolTip().toStdString(), config);
  EXPECT_EQ(pane.configurationValue().shownPath(), "~/config.json");
  EXPECT_EQ(pane.bindingsValue().text().toStdString(),
            std::to_string(temp.core->settings().sequences.size()) + " sequences · " +
                std::to_string(temp.core->settings().global_keys.size()) + " global");

  EXPECT_FALSE(pane.revealLog().isEnabled()) << "nothing has been logged yet";
  // FakeDesktop records each reveal as a list of paths, so one click on the configuration row
  // gives one entry holding only that path.
  QTest::mouseClick(&pane.revealConfiguration(), Qt::LeftButton);
  EXPECT_THAT(desktop.revealed, ::testing::ElementsAre(std::vector<std::string>{config}));

  std::filesystem::create_directories(logFile.parent_path());
  std::ofstream(logFile) << "start\n";
  // The test calls refresh after creating the log, so the pane checks again whether the file
  // exists and only then enables its Reveal button.
  pane.refresh();
  ASSERT_TRUE(pane.revealLog().isEnabled());
  QTest::mouseClick(&pane.revealLog(), Qt::LeftButton);
  EXPECT_EQ(desktop.revealed.back(), std::vector<std::string>{logFile.string()});
}

// A file that cannot be shown says so in the pane, under the facts.
TEST_F(AboutPaneTest, ARevealThatFailsIsSaidInThePane) {
  const std::string sentence = "Could not show config.json in its folder: no file manager answers.";
  desktop.revealFailure = sentence;
  QTest::mouseClick(&pane.revealConfiguration(), Qt::LeftButton);
  // Runs whatever work the fake clock still holds, so the failure sentence from the desktop
  // reaches the status line before the checks.
  temp.clock.drain();
  EXPECT_EQ(pane.revealStatus().line().value(), (PaneStatus::Line{Status::failed, sentence}));
  EXPECT_TRUE(pane.revealLine().sentence().isShowing());
  EXPECT_EQ(pane.revealLine().sentence().sentence().text().toStdString(), sentence);
  // The reveal buttons and the line that answers them are named for a reader.
  EXPECT_THAT(testing::unnamedReachableControls(pane), ::testing::IsEmpty());
  // Tab must reach every control, and the status line now showing must not leave any reachable
  // control unnamed.
  testing::expectTabReachesEveryControlNamed(pane);
}

}  // namespace
}  // namespace tavelin::app
