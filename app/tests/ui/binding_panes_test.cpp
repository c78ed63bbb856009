// The Sequences and Global keys panes as a user meets them: real widgets on
// a real configuration file, driven with QTest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <sstream>

#include <tavelin/config.hpp>
#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/GlobalKeyEditor.hpp"
#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "controllers/settings/SequenceEditor.hpp"
#include "controllers/settings/SequencesPaneModel.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/TempCore.hpp"
#include "ui/AccessibleNames.hpp"
#include "ui/House.hpp"
#include "ui/Eyebrow.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/BindingToolbar.hpp"
#include "ui/settings/ConflictsPanel.hpp"
#include "ui/settings/GlobalKeyEditorSheet.hpp"
#include "ui/settings/GlobalKeysPane.hpp"
#include "ui/settings/SequenceEditorSheet.hpp"
#include "ui/settings/SequencesPane.hpp"
#include "ui/settings/SheetButtons.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
namespace {

using testing::processEventsUntil;

// The keys a binding list reads, in the configuration's numbering.
std::optional<KeyEvent> translate(const QKeyEvent& event) {
  // Maps only Up, Down, Return and Backspace to key codes; every other key gives nullopt.
  std::uint32_t code = 0;
  switch (event.key()) {
    case Qt::Key_Up: code = 126; break;
    case Qt::Key_Down: code = 125; break;
    case Qt::Key_Return: code = 36; break;
    case Qt::Key_Backspace: code = kKeyCodeDelete; break;
    default: return std::nullopt;
  }
  return KeyEvent{code, 0, {}, {}};
}

std::string fileText(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The descriptions of the rows the list's model holds, in order, for checks on what the list
// shows.
std::vector<std::string> listedDescriptions(const BindingList& list) {
  std::vector<std::string> descriptions;
  for (const auto& row : list.model().rows()) descriptions.push_back(row.description);
  return descriptions;
}

class SequencesPaneTest : public ::testing::Test {
 protected:
  // Waits for the window to be exposed so later mouse clicks and grabs act on a laid-out, painted
  // pane.
  void SetUp() override {
    pane.resize(600, 500);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  }

  // Throws instead of using ASSERT because it returns a reference, and gtest's ASSERT macros only
  // work in void functions.
  SequenceEditorSheet& openSheet() {
    QTest::mouseClick(&pane.toolbar().addButton(), Qt::LeftButton);
    if (!processEventsUntil([&] { return pane.sheet() && pane.sheet()->isVisible(); })) {
      throw std::runtime_error("no sheet");
    }
    return *pane.sheet();
  }

  testing::TempCore temp;
  // The pane reads list keys through translate, so Backspace on the list arrives as
  // kKeyCodeDelete.
  SequencesPane pane{SequencesPaneModel::make({*temp.core, temp.clock, temp.dialogs, {}}), temp.dialogs, translate};
};

TEST_F(SequencesPaneTest, ASequenceAddedThroughTheSheetIsInTheFileAndTheList) {
  const std::size_t before = temp.core->settings().sequences.size();
  SequenceEditorSheet& sheet = openSheet();
  EXPECT_EQ(sheet.title().text().toLower(), "new sequence");
  // Save starts disabled while the keys field is empty.
  EXPECT_FALSE(sheet.buttons().saveButton().isEnabled());
  // A dialog of the pane's window, as this desktop draws dialogs.
  EXPECT_EQ(sheet.windowTitle(), "New Sequence");
  EXPECT_EQ(sheet.windowType(), Qt::Dialog);
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  // The sheet is owned within the pane's window, and its native window is transient for the
  // pane's, so it is shown as the pane's own dialog.
  EXPECT_EQ(sheet.parentWidget()->window(), &pane);
  ASSERT_NE(sheet.windowHandle(), nullptr);
  EXPECT_EQ(sheet.windowHandle()->transientParent(), pane.windowHandle());
  EXPECT_FALSE(sheet.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(sheet.windowFlags() & Qt::WindowCloseButtonHint);

  QTest::keyClicks(&sheet.keysField(), "qz");
  QTest::keyClicks(&sheet.descriptionField(), "Quiz time");
  ASSERT_TRUE(sheet.buttons().saveButton().isEnabled());
  QTest::mouseClick(&sheet.buttons().saveButton(), Qt::LeftButton);

  // The sheet is closed asynchronously after a save, so the file and the list are checked only
  // once it has gone.
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() == nullptr; }));
  EXPECT_THAT(fileText(temp.path), ::testing::HasSubstr("\"Quiz time\""));
  EXPECT_EQ(pane.list().model().rows().size(), before + 1);
  EXPECT_THAT(listedDescriptions(pane.list()), ::testing::Contains("Quiz time"));
  // The toolbar count and the view's Qt row count must both follow the model's one new row.
  EXPECT_EQ(pane.toolbar().count().text(), QString::number(before + 1) + " bound");
  EXPECT_EQ(pane.list().view().model()->rowCount(), static_cast<int>(before + 1));
}

// Tab reaches every control of the pane, each named; the list, reached with
// nothing selected, shows the focus ring on its card.
TEST_F(SequencesPaneTest, TabWalksEveryControlAndAFocusedListShowsIt) {
  // A row selected, so every toolbar button takes the keyboard too.
  pane.model().select(temp.core->settings().sequences.at(0).id);
  ASSERT_TRUE(pane.toolbar().deleteButton().isEnabled());
  testing::expectTabReachesEveryControlNamed(pane);

  BindingList& list = pane.list();
  // A point one pixel in from the list's left edge, halfway down, where the focus ring on the card
  // is drawn.
  const QPoint edge(1, list.height() / 2);
  const QColor ring = House::surface(list.palette()).focus();
  pane.toolbar().addButton().setFocus(Qt::TabFocusReason);
  // Grabbing the list with focus elsewhere and then with focus on its view shows the ring is drawn
  // only while the list has focus.
  EXPECT_NE(list.grab().toImage().pixelColor(edge), ring);
  list.view().setFocus(Qt::TabFocusReason);
  EXPECT_EQ(list.grab().toImage().pixelColor(edge), ring);
}

TEST_F(SequencesPaneTest, ARefusedSaveKeepsTheSheetOpenWithTheStoresSentence) {
  // The defaults bind wh; w alone would always fire first.
  SequenceEditorSheet& sheet = openSheet();
  // Return in the keys field submits the sheet like Save does; the store refuses "w" because the
  // defaults already bind wh.
  QTest::keyClicks(&sheet.keysField(), "w");
  QTest::keyClick(&sheet.keysField(), Qt::Key_Return);
  ASSERT_TRUE(processEventsUntil([&] { return sheet.problem().isShowing(); }));
  EXPECT_EQ(pane.sheet(), &sheet);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_THAT(sheet.problem().sentence().text().toStdString(), ::testing::HasSubstr("wh"));
  // The refused text stays in the field and never reaches the file, so the user can correct it.
  EXPECT_EQ(sheet.keysField().text(), "w");
  EXPECT_THAT(fileText(temp.path), ::testing::Not(::testing::HasSubstr("\"keys\": \"w\"")));

  // Escape is Cancel: the sheet goes and nothing is saved.
  QTest::keyClick(&sheet, Qt::Key_Escape);
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() == nullptr; }));
}

TEST_F(SequencesPaneTest, ClicksAndKeysSelectEditAndDelete) {
  // A reference to the model's rows, which change when rows are deleted. This is why the deleted
  // description is copied into gone before the delete.
  const auto& rows = pane.list().model().rows();
  ASSERT_GE(rows.size(), 3u);
  QListView& view = pane.list().view();
  EXPECT_FALSE(pane.toolbar().editButton().isEnabled());

  // Clicks the middle of row 1's rectangle from rowRect, so the click lands on that row at any row
  // height.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pane.list().rowRect(rows[1].id).center());
  EXPECT_EQ(pane.model().state().value().selection, rows[1].id);
  EXPECT_TRUE(pane.toolbar().editButton().isEnabled());

  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(pane.model().state().value().selection, rows[2].id);

  // Return on a selected row opens the Edit sheet for that row; reject closes it without saving.
  QTest::keyClick(&view, Qt::Key_Return);
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() && pane.sheet()->isVisible(); }));
  EXPECT_EQ(pane.sheet()->title().text().toLower(), "edit sequence");
  EXPECT_EQ(pane.sheet()->windowTitle(), "Edit Sequence");
  EXPECT_EQ(pane.sheet()->descriptionField().text().toStdString(), rows[2].description);
  pane.sheet()->reject();
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() == nullptr; }));

  // Delete asks first; the fake answers with the destructive button.
  const std::string gone = rows[2].description;
  // Backspace translates to kKeyCodeDelete. The fake dialogs record the confirmation and answer
  // with the destructive button, so the row goes at once.
  QTest::keyClick(&view, Qt::Key_Backspace);
  ASSERT_EQ(temp.dialogs.confirmations.size(), 1u);
  EXPECT_EQ(temp.dialogs.confirmations[0].title, "Delete " + gone + "?");
  EXPECT_THAT(listedDescriptions(pane.list()), ::testing::Not(::testing::Contains(gone)));
  // Deleting clears the selection, so Edit has nothing to act on and is disabled.
  EXPECT_FALSE(pane.toolbar().editButton().isEnabled());

  // A double click opens the row in the editor with the row selected.
  const std::string id = pane.list().model().rows()[0].id;
  const QPoint row = pane.list().rowRect(id).center();
  // The double click is preceded by a single press; the check is that the opened sheet comes with
  // that row selected.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, row);
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() != nullptr; }));
  EXPECT_EQ(pane.model().state().value().selection, id);
}

TEST_F(SequencesPaneTest, AHandEditOfTheFileShowsInTheOpenPane) {
  Settings edited = temp.core->settings();
  edited.sequences.resize(1);
  edited.sequences[0].description = "Edited by hand";
  // Writes the file directly and reloads it, without calling the pane; the pane's list has to
  // follow the core's new settings by itself.
  std::ofstream(temp.path) << settings_to_json(edited);
  ASSERT_TRUE(temp.core->reload());
  EXPECT_THAT(listedDescriptions(pane.list()), ::testing::ElementsAre("Edited by hand"));
  EXPECT_EQ(pane.toolbar().count().text(), "1 bound");
}

TEST(SequencesPaneEmpty, SaysNothingIsBound) {
  testing::TempCore temp;
  // The store is cleared, and the core then adopts the store's settings, so the pane is built on a
  // core with no bindings.
  ASSERT_TRUE(temp.core->store().clear_bindings());
  temp.core->adopt(temp.core->store().settings());
  SequencesPane pane{SequencesPaneModel::make({*temp.core, temp.clock, temp.dialogs, {}}), temp.dialogs, translate};
  pane.show();
  EXPECT_EQ(pane.toolbar().count().text(), "0 bound");
  // With no rows, the empty label is shown in place of the view, and Delete stays disabled.
  EXPECT_TRUE(pane.list().emptyLabel().isVisible());
  EXPECT_FALSE(pane.list().view().isVisible());
  EXPECT_FALSE(pane.toolbar().deleteButton().isEnabled());
}

class GlobalKeysPaneTest : public ::testing::Test {
 protected:
  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::FakeHotkeyService service;
  testing::FakeKeyMonitors monitors;
  // Built after service and desktop, which it holds by reference. Actions that fire are ignored.
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
};

TEST_F(GlobalKeysPaneTest, AddOpensANewKeyWithNoChordAndConflictsShowOnlyWhileThereAreSome) {
  GlobalKeysPane pane{GlobalKeysPaneModel::make({*temp.core, hotkeys, monitors, temp.clock, temp.dialogs, {}}),
                      temp.dialogs, translate};
  pane.resize(600, 500);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  // The temporary core's settings start with no global keys, so the empty label shows and the
  // conflicts panel is hidden.
  EXPECT_EQ(pane.toolbar().count().text(), "0 bound");
  EXPECT_TRUE(pane.list().emptyLabel().isVisible());
  EXPECT_FALSE(pane.conflictsPanel().isVisible());

  QTest::mouseClick(&pane.toolbar().addButton(), Qt::LeftButton);
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() && pane.sheet()->isVisible(); }));
  GlobalKeyEditorSheet& sheet = *pane.sheet();
  EXPECT_EQ(sheet.title().text().toLower(), "new global key");
  EXPECT_EQ(sheet.windowTitle(), "New Global Key");
  EXPECT_EQ(sheet.size(), QSize(520, 460));
  EXPECT_FALSE(sheet.buttons().saveButton().isEnabled());

  // A chord another application holds: saved, then listed as blocked.
  service.takenElsewhere.insert({46, option_key | control_key});
  // The key reuses the open sheet's editor id and is saved straight to the store. The sheet is
  // then closed, and the hotkeys are applied from the adopted settings, which makes the
  // registration fail.
  GlobalKey key{sheet.editor().key().id, 46, option_key | control_key, "Mute", {KeyAction::Command{"true"}}};
  ASSERT_TRUE(temp.core->store().upsert_global_key(key));
  temp.core->adopt(temp.core->store().settings());
  sheet.reject();
  hotkeys.apply(temp.core->settings());
  // The conflicts panel appears asynchronously after apply, with one row naming the blocked key.
  ASSERT_TRUE(processEventsUntil([&] { return pane.conflictsPanel().isVisible(); }));
  ASSERT_EQ(pane.conflictsPanel().rows().size(), 1u);
  EXPECT_THAT(pane.conflictsPanel().rows()[0]->sentence().text().toStdString(), ::testing::HasSubstr("Mute"));
  EXPECT_EQ(pane.list().model().rows().at(0).keys, "Ctrl+Alt+M");
}

// With a key selected, so every toolbar button takes the keyboard.
TEST_F(GlobalKeysPaneTest, TabReachesEveryControlAndEachHasAName) {
  // The key is saved and adopted before the pane is made, so the pane opens with a row ready to
  // select.
  const GlobalKey key{new_identifier(), 46, option_key | control_key, "Mute", {KeyAction::Command{"true"}}};
  ASSERT_TRUE(temp.core->store().upsert_global_key(key));
  temp.core->adopt(temp.core->store().settings());
  GlobalKeysPane pane{GlobalKeysPaneModel::make({*temp.core, hotkeys, monitors, temp.clock, temp.dialogs, {}}),
                      temp.dialogs, translate};
  pane.resize(600, 500);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  // Selecting the key enables Edit and Delete, so the Tab walk has every toolbar button to reach.
  pane.model().select(key.id);
  ASSERT_TRUE(pane.toolbar().deleteButton().isEnabled());
  testing::expectTabReachesEveryControlNamed(pane);
}

}  // namespace
}  // namespace tavelin::app
