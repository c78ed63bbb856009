// The editor sheets and the General pane driven as assistive technology
// drives them: text set through the accessibility tree (as voice control
// does, without a key press), buttons pressed through their actions, the
// tree and Tab read in order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QScrollArea>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/settings/GeneralPaneModel.hpp"
#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "controllers/settings/SequencesPaneModel.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakeLoginService.hpp"
#include "fakes/TempCore.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/settings/ActionEditor.hpp"
#include "ui/settings/BindingToolbar.hpp"
#include "ui/settings/GeneralPane.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/StatusSentence.hpp"
#include "ui/settings/GlobalKeyEditorSheet.hpp"
#include "ui/settings/GlobalKeysPane.hpp"
#include "ui/settings/SequenceEditorSheet.hpp"
#include "ui/settings/SequencesPane.hpp"
#include "ui/settings/SheetButtons.hpp"

namespace tavelin::app {
namespace {

using testing::processEventsUntil;

// Reads the whole file as it is on disk now, so tests can look for what a save wrote.
std::string fileText(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// What a voice-control tool does: replace the field's whole text through the
// accessibility tree's editable-text interface.
void setTextAsAssistiveTechnology(QWidget& field, const QString& text) {
  // The accessible interface is asked for every time, as a voice tool would, instead of calling
  // the widget's setText.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->editableTextInterface(), nullptr);
  // Replaces from 0 to the current character count, the field's whole text, and then reads it
  // back, so a field that refuses or alters the text fails here.
  accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), text);
  ASSERT_EQ(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()), text);
}

void pressAsAssistiveTechnology(QWidget& button) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->actionInterface(), nullptr);
  // Triggers the button's press action, the same entry point a screen reader uses, and no mouse or
  // key event is sent.
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Given to the panes as their key translator: it never turns a key into a KeyEvent.
std::optional<KeyEvent> noTranslation(const QKeyEvent&) { return std::nullopt; }

template <class Pane>
auto& openSheet(Pane& pane) {
  pane.resize(600, 500);
  pane.show();
  if (!QTest::qWaitForWindowExposed(&pane)) throw std::runtime_error("pane not shown");
  QTest::mouseClick(&pane.toolbar().addButton(), Qt::LeftButton);
  // The sheet opens asynchronously after the Add click, so events are processed until the pane
  // holds a visible sheet.
  if (!processEventsUntil([&] { return pane.sheet() && pane.sheet()->isVisible(); })) {
    throw std::runtime_error("no sheet");
  }
  return *pane.sheet();
}

// The names of the sheet's direct parts in the accessibility tree, flattened
// to the named leaves, in the tree's order.
void collectNames(QAccessibleInterface* node, QStringList& names) {
  // Hidden children are skipped. A child with no children, or any editable text, counts as a leaf
  // and adds its name if it has one. Other nodes are walked recursively, so the list keeps the
  // tree's order.
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (child == nullptr || child->state().invisible) continue;
    const QString name = child->text(QAccessible::Name);
    if (child->childCount() == 0 || child->role() == QAccessible::EditableText) {
      if (!name.isEmpty()) names << name;
    } else {
      collectNames(child, names);
    }
  }
}

// Bundles the fakes that the hotkey controller and the pane models need. hotkeys comes last
// because it is built from references to service and desktop, and its action callback does
// nothing.
struct Homes {
  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::FakeHotkeyService service;
  testing::FakeKeyMonitors monitors;
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
};

TEST(AssistiveInput, TextSetThroughTheTreeIsTakenByEverySheetFieldAndSaved) {
  Homes h;
  SequencesPane pane{SequencesPaneModel::make({*h.temp.core, h.temp.clock, h.temp.dialogs, {}}), h.temp.dialogs,
                     noTranslation};
  SequenceEditorSheet& sheet = openSheet(pane);
  ActionEditor& action = sheet.actionEditor();
  // A command, so the command field shows.
  for (int i = 0; i < 5 && action.kindPicker().currentText() != "Command"; ++i) {
    QTest::keyClick(&action.kindPicker(), Qt::Key_Down);
  }
  ASSERT_TRUE(action.commandField().isVisibleTo(&sheet));

  setTextAsAssistiveTechnology(sheet.keysField(), "qz");
  setTextAsAssistiveTechnology(sheet.descriptionField(), "Spoken in");
  setTextAsAssistiveTechnology(action.commandField(), "echo spoken");
  // Save is enabled only by text set through the tree, which shows that the sheet follows text
  // changes and not only key presses.
  EXPECT_TRUE(sheet.buttons().saveButton().isEnabled()) << "Save follows text the keyboard never typed";
  pressAsAssistiveTechnology(sheet.buttons().saveButton());

  // Saving closes the sheet asynchronously, so the file is read only once the pane has let go of
  // the sheet.
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() == nullptr; }));
  const std::string file = fileText(h.temp.path);
  EXPECT_THAT(file, ::testing::HasSubstr("\"keys\": \"qz\""));
  EXPECT_THAT(file, ::testing::HasSubstr("\"Spoken in\""));
  EXPECT_THAT(file, ::testing::HasSubstr("echo spoken"));
}

TEST(AssistiveInput, TheGlobalKeySheetAndTheSizeFieldsTakeTextSetThroughTheTree) {
  Homes h;
  {
    // The inner scope destroys this pane and its sheet before the General pane is built on the
    // same Homes.
    GlobalKeysPane pane{GlobalKeysPaneModel::make({*h.temp.core, h.hotkeys, h.monitors, h.temp.clock, h.temp.dialogs, {}}),
                        h.temp.dialogs, noTranslation};
    GlobalKeyEditorSheet& sheet = openSheet(pane);
    setTextAsAssistiveTechnology(sheet.descriptionField(), "Said aloud");
    setTextAsAssistiveTechnology(sheet.actionEditor().appIdentifierField(), "org.example.Spoken");
    // Text set through the tree has to reach both the action editor's draft and the key editor's
    // state, not just the field on screen.
    EXPECT_EQ(sheet.actionEditor().draft().appIdentifier, "org.example.Spoken");
    EXPECT_EQ(sheet.editor().state().value().description, "Said aloud");
  }

  testing::FakeLoginService loginService;
  // The login item is started on a fake login service, and the General pane model gets a reference
  // to it.
  std::shared_ptr<LoginItem> login = LoginItem::start(loginService, h.desktop);
  GeneralPane pane{
      GeneralPaneModel::make({*h.temp.core, *login, h.hotkeys, h.monitors, h.temp.clock, h.temp.dialogs, h.desktop}), {}};
  pane.resize(600, 700);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  setTextAsAssistiveTechnology(pane.widthField(), "720");
  setTextAsAssistiveTechnology(pane.heightField(), "480");
  // The press works like a mouse click, with the button shown held down for a moment, so the size
  // is applied later. The loop waits for it and prints the status sentence if it never arrives.
  pressAsAssistiveTechnology(pane.applyButton());
  // The press action clicks as a mouse would, with the button shown down a moment.
  EXPECT_TRUE(processEventsUntil([&] { return h.temp.core->settings().main_window == WindowSize{720, 480}; }))
      << pane.statusLine().sentence().sentence().text().toStdString();
}

// A result shows in view however far the pane is scrolled, and a screen
// reader finds it on the status bar, named by what it says.
TEST(AssistiveInput, AResultStaysInViewAndIsReadOnTheStatusBar) {
  Homes h;
  testing::FakeLoginService loginService;
  std::shared_ptr<LoginItem> login = LoginItem::start(loginService, h.desktop);
  GeneralPane pane{
      GeneralPaneModel::make({*h.temp.core, *login, h.hotkeys, h.monitors, h.temp.clock, h.temp.dialogs, h.desktop}), {}};
  // 300 pixels is shorter than the pane's column of settings, so the pane has to scroll, which is
  // the case being tested.
  pane.resize(600, 300);  // shorter than the column: it scrolls
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

  setTextAsAssistiveTechnology(pane.widthField(), "720");
  setTextAsAssistiveTechnology(pane.heightField(), "480");
  QTest::mouseClick(&pane.applyButton(), Qt::LeftButton);
  PaneStatusLine& line = pane.statusLine();
  ASSERT_EQ(line.sentence().sentence().text(), "Window is now 720×480.");
  // The status line sits outside the scroll area, so it stays in view however far the column is
  // scrolled.
  EXPECT_FALSE(pane.scrollArea()->isAncestorOf(&line)) << "under the scrolling column, not at its end";
  EXPECT_TRUE(line.isVisible());
  // The line's rectangle, mapped into pane coordinates, must lie inside the pane, so it is fully
  // on screen.
  EXPECT_TRUE(pane.rect().contains(QRect(line.mapTo(&pane, QPoint(0, 0)), line.size())));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&line);
  EXPECT_EQ(accessible->role(), QAccessible::StatusBar);
  EXPECT_THAT(accessible->text(QAccessible::Name).toStdString(), ::testing::HasSubstr("Window is now 720×480."));
}

TEST(AssistiveInput, ASheetReadsFieldsFirstThenCancelThenSaveAndReturnPressesTheFocusedButton) {
  Homes h;
  SequencesPane pane{SequencesPaneModel::make({*h.temp.core, h.temp.clock, h.temp.dialogs, {}}), h.temp.dialogs,
                     noTranslation};
  SequenceEditorSheet& sheet = openSheet(pane);

  QStringList names;
  collectNames(QAccessible::queryAccessibleInterface(&sheet), names);
  // Needs at least Keys, Cancel and Save. Keys must come before Cancel, and the last two names
  // must be Cancel then Save.
  ASSERT_GE(names.size(), 3);
  EXPECT_GE(names.indexOf("Keys"), 0) << names.join(", ").toStdString();
  EXPECT_LT(names.indexOf("Keys"), names.indexOf("Cancel")) << names.join(", ").toStdString();
  EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"Cancel", "Save"})) << names.join(", ").toStdString();

  // Tab from the first field meets every field before the buttons, and the
  // buttons last.
  sheet.activateWindow();
  ASSERT_EQ(sheet.focusWidget(), &sheet.keysField());
  // Typing keys enables Save; Qt gives no Tab focus to a disabled button, so without this Save
  // would be left out of the walk below.
  QTest::keyClicks(&sheet.keysField(), "qz");
  ASSERT_TRUE(sheet.buttons().saveButton().isEnabled());
  QList<QWidget*> stops;
  // Records each focus stop until focus comes back to a widget already seen, so stops holds
  // exactly one Tab cycle. The cap of 20 stops a chain that never closes.
  for (int i = 0; i < 20 && !stops.contains(sheet.focusWidget()); ++i) {
    stops << sheet.focusWidget();
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
  }
  ASSERT_GE(stops.size(), 3);
  EXPECT_EQ(stops.first(), &sheet.keysField());
  EXPECT_EQ(stops.at(stops.size() - 2), &sheet.buttons().cancelButton());
  EXPECT_EQ(stops.last(), &sheet.buttons().saveButton());

  // Return on a focused button presses that button, not Save.
  ASSERT_EQ(pane.sheet(), &sheet);
  // Confirms that the typed keys are not saved yet, so the file check after Cancel means
  // something.
  ASSERT_THAT(fileText(h.temp.path), ::testing::Not(::testing::HasSubstr("\"keys\": \"qz\"")));
  sheet.buttons().cancelButton().setFocus();
  // Return is sent to the focused Cancel button; if Return went to Save, the file would now hold
  // "qz".
  QTest::keyClick(&sheet.buttons().cancelButton(), Qt::Key_Return);
  ASSERT_TRUE(processEventsUntil([&] { return pane.sheet() == nullptr; })) << "Return on Cancel cancels";
  EXPECT_THAT(fileText(h.temp.path), ::testing::Not(::testing::HasSubstr("\"keys\": \"qz\"")));
}

}  // namespace
}  // namespace tavelin::app
