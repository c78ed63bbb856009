// The General pane as a user meets it: real widgets on a real configuration
// file, driven with QTest; the panels and alerts answer from a script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <fstream>

#include <tavelin/config.hpp>
#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/settings/GeneralPaneModel.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakeLoginService.hpp"
#include "fakes/TempCore.hpp"
#include "ui/AccessibleNames.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/House.hpp"
#include "ui/HouseSegmented.hpp"
#include "ui/QtText.hpp"
#include "ui/HouseSwitch.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/settings/Hint.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/settings/GeneralPane.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
namespace {

// Members are built in the order declared: hotkeys needs service and desktop, login needs
// loginService and desktop, and pane needs all of them, so this order must stay. They are torn
// down in reverse.
class GeneralPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(600, 700);
    pane.show();
    // Clicks and key presses from QTest need a mapped window; an ASSERT failing in SetUp stops the
    // test before its body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  }

  QString statusText() const { return pane.statusLine().sentence().sentence().text(); }

  // selectAll makes the typed text replace what the field holds instead of being added to it; both
  // fields are filled before Apply, which reads them together.
  void typeSize(const QString& width, const QString& height) {
    pane.widthField().selectAll();
    QTest::keyClicks(&pane.widthField(), width);
    pane.heightField().selectAll();
    QTest::keyClicks(&pane.heightField(), height);
    QTest::mouseClick(&pane.applyButton(), Qt::LeftButton);
  }

  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::FakeHotkeyService service;
  testing::FakeKeyMonitors monitors;
  testing::FakeLoginService loginService;
  // Actions fired by hotkeys do nothing here; the tests look only at registration and its hints.
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  std::shared_ptr<LoginItem> login = LoginItem::start(loginService, desktop);
  GeneralPane pane{GeneralPaneModel::make({*temp.core, *login, hotkeys, monitors, temp.clock, temp.dialogs, desktop}),
                   {}};
};

TEST_F(GeneralPaneTest, SizeFieldsRefuseWhatDoesNotReadAndShowWholeNumbers) {
  // A fresh configuration starts the main window at 600 by 400.
  EXPECT_EQ(pane.widthField().text(), "600");
  EXPECT_EQ(pane.heightField().text(), "400");

  // "800px" does not read as a number, so Apply is refused as a whole, even though the height is
  // valid.
  typeSize("800px", "500");
  EXPECT_EQ(statusText(), "Width and height have to be numbers.");
  // The refused text stays in the field for the user to correct.
  EXPECT_EQ(pane.widthField().text(), "800px");  // kept for the user to correct
  // The core still holds 600 by 400, so nothing from the refused pair was kept.
  EXPECT_EQ(temp.core->settings().main_window, (WindowSize{600, 400}));

  typeSize("720", "480");
  EXPECT_EQ(statusText(), "Window is now 720×480.");
  // Read through the store, so the new size got past the in-memory core.
  EXPECT_EQ(temp.core->store().settings().main_window, (WindowSize{720, 480}));

  // A fraction written by hand shows without it.
  ASSERT_TRUE(temp.core->store().set_main_window({600.7, 400.2}));
  // adopt hands the stored settings to the core, which the pane follows; 600.7 shows as 600, not
  // 601, so the fraction is dropped rather than rounded.
  temp.core->adopt(temp.core->store().settings());
  EXPECT_EQ(pane.widthField().text(), "600");
  EXPECT_EQ(pane.heightField().text(), "400");
}

TEST_F(GeneralPaneTest, AnImportReplacesTheConfigurationOnceConfirmed) {
  Settings other = default_settings();
  other.sequences.resize(2);
  other.view_type = ViewType::Grid;
  const auto file = temp.folder / "Other.json";
  // As above, the unnamed stream is closed when this statement ends, so the file is whole before
  // the import reads it.
  std::ofstream(file) << settings_to_json(other);

  temp.dialogs.chosenPath = file.string();
  // The fake dialog returns this path and declines, so the first click must ask once and then
  // change nothing.
  temp.dialogs.confirms = false;
  QTest::mouseClick(&pane.importButton(), Qt::LeftButton);
  ASSERT_EQ(temp.dialogs.confirmations.size(), 1u);
  EXPECT_EQ(temp.dialogs.confirmations[0].message,
            "Other.json holds 2 sequences and 0 global keys. Everything you have now is replaced.");
  // The view type stays Compact, the default, because the confirmation was declined.
  EXPECT_EQ(temp.core->settings().view_type, ViewType::Compact);

  temp.dialogs.confirms = true;
  QTest::mouseClick(&pane.importButton(), Qt::LeftButton);
  // With confirmation given, the status sums up what came in, and the core holds the two
  // sequences.
  EXPECT_EQ(statusText(), "Imported 2 sequences · 0 global keys.");
  EXPECT_EQ(temp.core->settings().sequences.size(), 2u);
  // The pane follows the configuration it now shows.
  EXPECT_EQ(pane.layoutPicker().selection(), static_cast<int>(ViewType::Grid));
  // The layout picker and its hint both switch to Grid, showing the pane redraws from the imported
  // settings.
  EXPECT_EQ(pane.layoutHint().text().toStdString(), GeneralPaneModel::layoutHint(ViewType::Grid));

  // A file that is no configuration changes nothing.
  std::ofstream(file) << "{ not json";
  // The path and the accepting fake are unchanged, so only the broken contents make this import
  // fail.
  QTest::mouseClick(&pane.importButton(), Qt::LeftButton);
  EXPECT_EQ(pane.statusLine().sentence().label().status(), Status::failed);
  // Still two sequences: a failed import leaves the previous configuration in place.
  EXPECT_EQ(temp.core->settings().sequences.size(), 2u);
}

// Segments are looked up by the Appearance value cast to int; one click saves to the store with no
// Apply needed.
TEST_F(GeneralPaneTest, PickersAndTheLoginSwitchSaveAsTheyChange) {
  QTest::mouseClick(pane.themePicker().segment(static_cast<int>(Appearance::Light)), Qt::LeftButton);
  EXPECT_EQ(temp.core->store().settings().appearance, Appearance::Light);
  EXPECT_EQ(pane.themeHint().text().toStdString(), GeneralPaneModel::themeHint(Appearance::Light));

  // The switch goes through LoginItem to the fake login service, and the status line reports the
  // result.
  QTest::mouseClick(&pane.loginSwitch(), Qt::LeftButton);
  EXPECT_EQ(statusText(), "Tavelin opens at login.");
  EXPECT_TRUE(pane.loginSwitch().isChecked());
  // Read as a check box named by its own words; the row's label describes it.
  QAccessibleInterface* loginSwitch = QAccessible::queryAccessibleInterface(&pane.loginSwitch());
  EXPECT_EQ(loginSwitch->role(), QAccessible::CheckBox);
  EXPECT_EQ(loginSwitch->text(QAccessible::Name), pane.loginSwitch().text());
  // The description comes from the row's "Login" label, while the name is the switch's own text.
  EXPECT_EQ(loginSwitch->text(QAccessible::Description), "Login");
  EXPECT_TRUE(loginSwitch->state().checked);
}

// A screen reader can name every control it can reach.
// The chord another program holds, told under the field in the problem
// colour until a chord that works is registered.
TEST_F(GeneralPaneTest, ATakenChordIsToldUnderTheFieldUntilOneWorks) {
  QLabel& hint = pane.hotkeyField().hint();
  // The hint's normal colour is read before any conflict so it can be checked again once the
  // conflict clears.
  const QColor dim = hint.palette().color(QPalette::WindowText);
  service.takenElsewhere = {{49, option_key}};
  // With that chord held elsewhere, applying the settings again fails to register it, and the hint
  // names it with the program's wording.
  hotkeys.apply(temp.core->settings());
  EXPECT_EQ(hint.text(), "Alt+Space is taken by another program. Record another chord.");
  // The problem colour is computed against the pane's own surface, so it differs between
  // appearances.
  EXPECT_EQ(hint.palette().color(QPalette::WindowText),
            House::statusColor(Status::failed, House::surface(pane.palette())));

  service.takenElsewhere.clear();
  // Once the chord registers again, the hint goes back to the recorder's idle text and its
  // original colour.
  hotkeys.apply(temp.core->settings());
  EXPECT_EQ(hint.text(), qtText(HotkeyRecorder::kIdleHint));
  EXPECT_EQ(hint.palette().color(QPalette::WindowText), dim);
}

TEST_F(GeneralPaneTest, EveryReachableControlHasAName) {
  // The helper lists every reachable control a screen reader cannot name, so an empty list means
  // all are named.
  EXPECT_THAT(testing::unnamedReachableControls(pane), ::testing::IsEmpty());
  EXPECT_EQ(pane.widthField().accessibleName(), "Width");
  EXPECT_EQ(pane.heightField().accessibleName(), "Height");
}

// Tab goes through the pane top to bottom, one stop per control (one for
// each segmented choice), and a screen reader can name every stop.
TEST_F(GeneralPaneTest, TabWalksEveryControlInOrder) {
  pane.activateWindow();
  // Tab moves focus only in the active window, so the walk waits until the window manager has
  // activated it.
  ASSERT_TRUE(testing::processEventsUntil([&] { return pane.isActiveWindow(); }));
  const testing::TabWalk walk = testing::tabWalk(pane);
  EXPECT_THAT(walk.unnamed, ::testing::IsEmpty());
  EXPECT_THAT(walk.missed, ::testing::IsEmpty());
  // Each segmented picker is one stop, on its chosen segment: Compact for the layout, System for
  // the theme.
  EXPECT_THAT(walk.stops, ::testing::ElementsAre("EditableText: Hotkey", "Button: Record", "CheckBox: Open at login",
                                                 "RadioButton: Compact", "EditableText: Width", "EditableText: Height",
                                                 "Button: Apply", "RadioButton: System", "Button: Reveal",
                                                 "Button: Reload", "Button: Export…", "Button: Import…",
                                                 "Button: Delete all bindings", "Button: Reset to defaults"));
}

}  // namespace
}  // namespace tavelin::app
