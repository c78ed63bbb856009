/*
 * Exercises the settings editor's widgets inside a running Qt application: sheets with Save and
 * Cancel, labelled rows and their accessible names, the hotkey field with its recorder, the action
 * editor's kind picker, confirmation alerts and the pane status line. The helpers at the top build
 * a sheet that counts its save and cancel callbacks, turn a few Qt key presses into the
 * configuration's KeyEvent, and read accessible names and labelled-by relations. The
 * HotkeyFieldTest fixture starts a hotkey controller over fake services, applies the core's
 * settings and makes a recorder seeded with code 49 plus option_key. Each test then drives clicks
 * and key presses through QTest and checks callbacks, texts, colours and whether the activation
 * chord is registered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <tavelin/config.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/HotkeyRecorder.hpp"
#include "controllers/settings/PaneStatus.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/ManualClock.hpp"
#include "fakes/TempCore.hpp"
#include "platform/linux/qt/QtDialogs.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/settings/ActionEditor.hpp"
#include "ui/settings/ChordBox.hpp"
#include "ui/settings/ConfirmAlert.hpp"
#include "ui/settings/Hint.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/ScriptBox.hpp"
#include "ui/settings/Sheet.hpp"
#include "ui/settings/SheetButtons.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
namespace {

// The accessible interface is dereferenced without a check, so the object must have one.
QString accessibleName(QObject* object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); }

// A picker is named by its choice on Linux; its label comes through the
// labelled-by relation, which is what a screen reader reads out first.
QString labelOf(QObject* object) {
  // The Label relation lists the objects that label this one; when there are none, the result is
  // an empty string.
  const auto relations = QAccessible::queryAccessibleInterface(object)->relations(QAccessible::Label);
  // Only the first labeller counts. Each relation is a pair of the related interface and the
  // relation kind, hence first.first.
  return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
}

// A window shown and active, so its shortcuts are live.
void showActive(QWidget& window) {
  // Showing alone is not enough; keyboard shortcuts scoped to the window fire only once it is the
  // active window, so the helper waits for that.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Qt's reading of a press in the configuration's numbering, for the few keys
// these tests press.
std::optional<KeyEvent> translate(const QKeyEvent& event) {
  // Only these six keys are mapped. Any other key yields no event at all, rather than a code of 0,
  // which is already taken by A.
  std::uint32_t code = 0;
  switch (event.key()) {
    case Qt::Key_A: code = 0; break;
    // Worked example: Ctrl+Alt+T gives code 17 with control_key | option_key, which is the exact
    // pair the recording test expects in its recorded list.
    case Qt::Key_T: code = 17; break;
    case Qt::Key_Space: code = 49; break;
    case Qt::Key_Escape: code = kKeyCodeEscape; break;
    case Qt::Key_Return: code = 36; break;
    case Qt::Key_Shift: code = 56; break;
    default: return std::nullopt;
  }
  std::uint32_t mods = 0;
  // Each Qt modifier sets one configuration bit: Alt maps to option_key and Meta maps to cmd_key.
  if (event.modifiers() & Qt::ShiftModifier) mods |= shift_key;
  if (event.modifiers() & Qt::ControlModifier) mods |= control_key;
  if (event.modifiers() & Qt::AltModifier) mods |= option_key;
  if (event.modifiers() & Qt::MetaModifier) mods |= cmd_key;
  // The key text is passed twice, the second time lowercased. For example, a text of "A" gives "A"
  // and "a".
  return KeyEvent{code, mods, event.text().toStdString(), event.text().toLower().toStdString()};
}

// The tests compare these counters to prove which key reached which sheet handler, and how many
// times.
struct SheetCalls {
  int saves = 0;
  int cancels = 0;
};

// The callbacks capture calls by reference, so calls must outlive the sheet. Each test declares
// calls before the sheet, so calls is destroyed after it.
std::unique_ptr<Sheet> makeSheet(SheetCalls& calls) {
  // The first test checks that the sheet keeps exactly this 520 by 430 size.
  auto sheet = std::make_unique<Sheet>(nullptr, QSize(520, 430), QStringLiteral("new sequence"), QStringLiteral("Save"));
  sheet->onSave = [&calls] { ++calls.saves; };
  sheet->onCancel = [&calls] { ++calls.cancels; };
  return sheet;
}

// Checks four things: Return saves only while saving is allowed, a save leaves the sheet open,
// Return inside a script inserts a newline, and Escape cancels and hides the sheet.
TEST(SheetButtons, ReturnSavesOnlyWhenTheEditorCanAndEscapeCancels) {
  SheetCalls calls;
  auto sheet = makeSheet(calls);
  auto* keys = new HouseTextField(QStringLiteral("wh"));
  // The script box starts empty, so after one Return its whole content is a single newline.
  auto* script = new ScriptBox({});
  sheet->body().addWidget(keys);
  sheet->body().addWidget(script);
  // Saving is disallowed before the sheet is shown, so the first Return meets a disabled Save
  // button.
  sheet->setCanSave(false);
  showActive(*sheet);
  EXPECT_EQ(sheet->size(), QSize(520, 430));
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

  keys->setFocus();
  QTest::keyClick(keys, Qt::Key_Return);
  EXPECT_EQ(calls.saves, 0) << "Save is disabled";
  EXPECT_FALSE(sheet->buttons().saveButton().isEnabled());

  // Focus is set again after the state change so that the Return keypress comes from the text
  // field, not from whatever widget the sheet focused.
  sheet->setCanSave(true);
  keys->setFocus();
  QTest::keyClick(keys, Qt::Key_Return);
  EXPECT_EQ(calls.saves, 1);
  EXPECT_TRUE(sheet->isVisible()) << "a save only asks; the owner closes the sheet when it went through";

  // In a script, Return is a new line.
  script->setFocus();
  QTest::keyClick(script, Qt::Key_Return);
  EXPECT_EQ(calls.saves, 1);
  EXPECT_EQ(script->script(), "\n");

  // Escape still reaches the sheet from inside the script box, even though Return did not.
  QTest::keyClick(script, Qt::Key_Escape);
  EXPECT_EQ(calls.cancels, 1);
  EXPECT_FALSE(sheet->isVisible());
}

// Each row's label must become both the accessible name and the labelled-by relation of the
// control it holds. The editor's own fields must be named too.
TEST(LabelledRow, TheLabelNamesTheControlItHolds) {
  testing::FakeDialogs dialogs;
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* keys = new HouseTextField(QStringLiteral("wh"));
  auto* description = new HouseTextField(QStringLiteral("Move window left"));
  column->addWidget(new LabelledRow(QStringLiteral("Keys"), keys));
  column->addWidget(new LabelledRow(QStringLiteral("Description"), description));
  // The editor starts from a command draft. The empty braces mean no edit callback is installed.
  auto* editor = new ActionEditor(ActionDraft(KeyAction{KeyAction::Command{"date"}}), dialogs, {});
  column->addWidget(editor);
  window.show();

  EXPECT_EQ(accessibleName(keys), "Keys") << "not the prompt";
  EXPECT_EQ(accessibleName(description), "Description");
  EXPECT_EQ(labelOf(&editor->kindPicker()), "Action");
  EXPECT_EQ(labelOf(keys), "Keys");
  EXPECT_EQ(accessibleName(&editor->commandField()), "Command");
  EXPECT_EQ(accessibleName(&editor->appIdentifierField()), "Application") << "the field, not the row around it";
  EXPECT_EQ(accessibleName(&editor->scriptBox()), "Script");
  EXPECT_EQ(accessibleName(&editor->chooseButton()), "Choose…");
}

// Every control of an editor sheet that takes the keyboard says what it is
// to a screen reader, whichever kind the action editor shows.
TEST(LabelledRow, EveryFocusableControlOfASheetIsNamed) {
  testing::FakeDialogs dialogs;
  testing::TempCore temp;
  testing::FakeKeyMonitors monitors;
  testing::FakeDesktop desktop;
  testing::FakeHotkeyService service;
  // The action runner does nothing, because no test here runs an action.
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  SheetCalls calls;
  auto sheet = makeSheet(calls);
  // suspendsActivation is false because this test only needs a recorder to build the hotkey field;
  // it never records.
  auto recorder = HotkeyRecorder::make(
      {.keyMonitors = monitors, .core = *temp.core, .hotkeys = hotkeys, .suspendsActivation = false, .recorded = {}});
  sheet->body().addWidget(new LabelledRow(QStringLiteral("Hotkey"), new HotkeyField(recorder, translate),
                                          LabelledRow::Alignment::top));
  sheet->body().addWidget(new LabelledRow(QStringLiteral("Description"), new HouseTextField(QStringLiteral("Mute"))));
  auto* editor = new ActionEditor(ActionDraft(), dialogs, {});
  sheet->body().addWidget(editor);
  sheet->show();

  // Setting a draft of each kind in turn makes the editor show that kind's controls, so every
  // variant of the sheet is checked.
  for (const ActionKind kind : allActionKinds) {
    ActionDraft draft;
    draft.kind = kind;
    editor->setDraft(draft);
    for (QWidget* control : sheet->findChildren<QWidget*>()) {
      // The loop skips hidden controls, controls that never take focus, and controls that forward
      // focus to a proxy, since the keyboard lands on the proxy.
      if (!control->isVisibleTo(sheet.get()) || control->focusPolicy() == Qt::NoFocus || control->focusProxy()) continue;
      // Pickers are named by their current choice, so an empty Name falls back to the labelled-by
      // label.
      const QString name = accessibleName(control).isEmpty() ? labelOf(control) : accessibleName(control);
      EXPECT_FALSE(name.isEmpty()) << rawValue(kind) << ": a " << control->metaObject()->className() << " has no name";
    }
  }
}

// Gives each test a started hotkey controller and a recorder that suspends the activation chord
// while recording. Every chord the recorder reports is collected in recorded.
class HotkeyFieldTest : public ::testing::Test {
 protected:
  HotkeyFieldTest() {
    // Every call of the activation callback is counted, so a test can prove that a recorded chord
    // did not trigger activation.
    hotkeys.start([this] { ++activations; });
    hotkeys.apply(core.settings());
    // The recorded callback appends each reported code and modifier pair, in order.
    recorder = HotkeyRecorder::make({.keyMonitors = monitors,
                                     .core = core,
                                     .hotkeys = hotkeys,
                                     .suspendsActivation = true,
                                     .recorded = [this](std::uint32_t code, std::uint32_t mods) {
                                       recorded.emplace_back(code, mods);
                                     }});
    // Seeds the chord with code 49 plus option_key, which the box is expected to show as
    // Alt+Space.
    recorder->setChord(49, option_key);
  }
  bool activationRegistered() const { return hotkeys.isRegistered(HotkeyController::kActivationId); }

  testing::TempCore temp;
  // This reference is bound to temp's core, so temp must be declared above it.
  Core& core = *temp.core;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors monitors;
  testing::FakeHotkeyService service;
  // The controller holds the service and the desktop declared above it, so declaration order
  // matters here.
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  int activations = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> recorded;
  // Declared last, so it is destroyed first, before the controller and monitors it was built with.
  std::shared_ptr<HotkeyRecorder> recorder;
};

// Covers the full cycle: start recording, have a chord without a required modifier refused, end
// recording with Escape from another field, restart from the box, and record Ctrl+Alt+T.
TEST_F(HotkeyFieldTest, RecordsAChordFromKeyPressesAndEscapeKeepsTheOldOne) {
  SheetCalls calls;
  auto sheet = makeSheet(calls);
  sheet->setCanSave(true);
  auto* field = new HotkeyField(recorder, translate);
  auto* description = new HouseTextField(QStringLiteral("Mute the microphone"));
  sheet->body().addWidget(new LabelledRow(QStringLiteral("Hotkey"), field, LabelledRow::Alignment::top));
  sheet->body().addWidget(new LabelledRow(QStringLiteral("Description"), description));
  showActive(*sheet);
  ChordBox& box = field->chordBox();
  EXPECT_EQ(accessibleName(&box), "Hotkey");
  EXPECT_EQ(box.text(), "Alt+Space");
  EXPECT_EQ(field->hint().text(), "Must include Ctrl, Alt or Super.");

  // Clicking Record starts the recording. Because suspendsActivation is true, the activation chord
  // is unregistered while recording.
  QTest::mouseClick(&field->button(), Qt::LeftButton);
  ASSERT_TRUE(box.isRecording());
  EXPECT_EQ(field->button().text(), "Cancel");
  EXPECT_EQ(field->hint().text(), "Press the combination. Escape cancels.");
  EXPECT_FALSE(activationRegistered()) << "the activation chord can be pressed into the field";

  // ⇧A is refused where the user looks, in the problem colour.
  QTest::keyClick(&box, Qt::Key_A, Qt::ShiftModifier);
  EXPECT_TRUE(box.isRecording());
  EXPECT_EQ(field->hint().text(), "That combination needs Ctrl, Alt or Super.");
  // The expected colour is the failed status colour computed for the surface of the field's
  // palette.
  EXPECT_EQ(field->hint().palette().color(QPalette::WindowText),
            House::statusColor(Status::failed, House::surface(field->palette())));

  // Escape and Return belong to the recording, not to the sheet, even with
  // the focus clicked away into another field.
  description->setFocus(Qt::MouseFocusReason);
  // Return here does not save, because the recording still owns the key.
  QTest::keyClick(description, Qt::Key_Return);
  EXPECT_EQ(calls.saves, 0);
  EXPECT_TRUE(box.isRecording());
  // Escape ends only the recording: the sheet is not cancelled, the old chord comes back,
  // activation is registered again, and nothing is reported.
  QTest::keyClick(description, Qt::Key_Escape);
  EXPECT_FALSE(box.isRecording());
  EXPECT_EQ(calls.cancels, 0);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(box.text(), "Alt+Space");
  EXPECT_EQ(field->button().text(), "Record");
  EXPECT_TRUE(activationRegistered());
  EXPECT_TRUE(recorded.empty());

  // Pressing the box itself starts again; ⌃⌥T finishes.
  QTest::keyClick(&box, Qt::Key_Space);
  ASSERT_TRUE(box.isRecording());
  // translate turns this press into code 17 with control_key | option_key. That becomes the single
  // recorded pair, and the box shows Ctrl+Alt+T.
  QTest::keyClick(&box, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(box.isRecording());
  EXPECT_EQ(box.text(), "Ctrl+Alt+T");
  EXPECT_EQ(field->hint().text(), "Must include Ctrl, Alt or Super.");
  // With recording over, the hint goes back to the surface's dim colour.
  EXPECT_EQ(field->hint().palette().color(QPalette::WindowText), House::surface(field->palette()).dim);
  EXPECT_THAT(recorded, ::testing::ElementsAre(std::pair<std::uint32_t, std::uint32_t>(17, control_key | option_key)));
  EXPECT_TRUE(activationRegistered());
  // Zero activations shows that none of the recorded presses fired the activation callback.
  EXPECT_EQ(activations, 0);
}

// Recording stops both when the field is hidden and when it is destroyed. Either way the
// activation chord is restored and no key monitor remains live.
TEST_F(HotkeyFieldTest, AFieldThatLeavesTheScreenStopsRecording) {
  auto field = std::make_unique<HotkeyField>(recorder, translate);
  field->show();
  QTest::mouseClick(&field->button(), Qt::LeftButton);
  ASSERT_TRUE(recorder->isRecording());
  field->hide();
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_TRUE(activationRegistered());

  field->show();
  QTest::mouseClick(&field->button(), Qt::LeftButton);
  ASSERT_TRUE(recorder->isRecording());
  // This destroys the field while the fixture still holds the recorder.
  field.reset();
  EXPECT_FALSE(recorder->isRecording()) << "the pane may keep its recorder; the chord comes back all the same";
  EXPECT_TRUE(activationRegistered());
  EXPECT_EQ(monitors.liveCount(), 0u);
}

// As the application delivers presses: through the window, where the key
// monitors take them first. Each press is recorded once, and no shortcut of
// the sheet fires meanwhile.
TEST_F(HotkeyFieldTest, PressesThroughTheWindowReachTheRecorderOnce) {
  // Real application key monitors, fed by translate, replace the fakes. This lets presses go
  // through the same path as in the application.
  QtKeyMonitors windowMonitors(translate);
  // A second recorder that shares the fixture's controller and recorded list.
  auto throughWindow = HotkeyRecorder::make({.keyMonitors = windowMonitors,
                                             .core = core,
                                             .hotkeys = hotkeys,
                                             .suspendsActivation = true,
                                             .recorded = [this](std::uint32_t code, std::uint32_t mods) {
                                               recorded.emplace_back(code, mods);
                                             }});
  SheetCalls calls;
  auto sheet = makeSheet(calls);
  sheet->setCanSave(true);
  auto* field = new HotkeyField(throughWindow, translate);
  sheet->body().addWidget(field);
  showActive(*sheet);
  // Keys are sent to the QWindow rather than to a widget, so they pass through window delivery,
  // where the monitors see them first.
  QWindow* window = sheet->windowHandle();

  QTest::mouseClick(&field->button(), Qt::LeftButton);
  // Escape ends the recording without cancelling the sheet.
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(throughWindow->isRecording());
  EXPECT_EQ(calls.cancels, 0);

  QTest::mouseClick(&field->button(), Qt::LeftButton);
  // Return carries no modifier, so it is refused: recording continues with the refusal hint, and
  // the sheet does not save.
  QTest::keyClick(window, Qt::Key_Return);
  EXPECT_TRUE(throughWindow->isRecording());
  EXPECT_EQ(throughWindow->hint(), "That combination needs Ctrl, Alt or Super.");
  QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(field->chordBox().text(), "Ctrl+Alt+T");
  // Exactly one entry shows that the monitors and the widget did not both record the same press.
  EXPECT_EQ(recorded.size(), 1u);
  EXPECT_EQ(calls.saves, 0);
  EXPECT_TRUE(activationRegistered());
}

// The picker the user meets: a new action has no AppleScript to pick; one
// that is AppleScript shows its script and can move to a kind that runs.
TEST(ActionEditor, AppleScriptIsListedOnlyForAnActionThatIsOne) {
  testing::FakeDialogs dialogs;
  // Collects the picker's item texts in list order.
  const auto listed = [](const QComboBox& picker) {
    QStringList items;
    for (int i = 0; i < picker.count(); ++i) items << picker.itemText(i);
    return items;
  };
  const QStringList runnable{"Application", "Window", "Command", "Terminal"};
  // A new command action is offered only the four runnable kinds.
  ActionEditor fresh(ActionDraft(KeyAction{KeyAction::Command{""}}), dialogs, {});
  EXPECT_EQ(listed(fresh.kindPicker()), runnable);

  // A kept script action gets one extra item, at the end of the list.
  ActionEditor kept(ActionDraft(KeyAction{KeyAction::AppleScript{"beep"}}), dialogs, {});
  // Sized and shown so that the isVisible checks reflect a laid-out editor.
  kept.resize(480, 300);
  kept.show();
  EXPECT_EQ(listed(kept.kindPicker()), runnable + QStringList{"AppleScript"});
  EXPECT_EQ(kept.kindPicker().currentText(), "AppleScript");
  EXPECT_TRUE(kept.scriptBox().isVisible());
  EXPECT_TRUE(kept.hint().isVisible());
  kept.kindPicker().setFocus();
  // Up from the last item moves to the one before it, so the kind becomes terminal.
  QTest::keyClick(&kept.kindPicker(), Qt::Key_Up);
  EXPECT_EQ(kept.draft().kind, ActionKind::terminal);
}

TEST(ActionEditor, SwitchingKindsShowsWhatTheDraftHolds) {
  testing::FakeDialogs dialogs;
  std::vector<ActionDraft> heard;
  // The callback records every draft the editor reports.
  ActionEditor editor(ActionDraft(KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}), dialogs,
                      [&](const ActionDraft& d) { heard.push_back(d); });
  editor.resize(480, 300);
  editor.show();
  EXPECT_EQ(editor.kindPicker().currentText(), "Application");
  EXPECT_EQ(editor.appOperationPicker().currentText(), "Toggle recent apps");
  EXPECT_FALSE(editor.appIdentifierField().isVisible()) << "toggling needs no application";
  EXPECT_FALSE(editor.hint().isVisible());

  // The user picks Command from the keyboard and types one.
  editor.kindPicker().setFocus();
  // In the runnable order (Application, Window, Command), two Downs from Application land on
  // Command.
  QTest::keyClick(&editor.kindPicker(), Qt::Key_Down);
  QTest::keyClick(&editor.kindPicker(), Qt::Key_Down);
  ASSERT_EQ(editor.draft().kind, ActionKind::command);
  EXPECT_TRUE(editor.commandField().isVisible());
  EXPECT_FALSE(editor.appOperationPicker().isVisible());
  EXPECT_EQ(editor.hint().text(), "Run through your login shell. Output goes to the log.");
  QTest::keyClicks(&editor.commandField(), "date");
  // Typing updates the draft at once, with no separate commit step.
  EXPECT_EQ(editor.draft().command, "date");

  // Back to Application: still toggling; and Command still holds its text.
  QTest::keyClick(&editor.kindPicker(), Qt::Key_Up);
  QTest::keyClick(&editor.kindPicker(), Qt::Key_Up);
  EXPECT_EQ(editor.draft().kind, ActionKind::app);
  EXPECT_TRUE(editor.draft().appToggles);
  EXPECT_EQ(editor.appOperationPicker().currentText(), "Toggle recent apps");
  EXPECT_EQ(editor.commandField().text(), "date");
  ASSERT_FALSE(heard.empty());
  // The last reported draft must equal the editor's current draft.
  EXPECT_EQ(heard.back(), editor.draft()) << "the owner hears each edit";

  // Open or focus: "Choose…" fills the identifier; a cancelled panel leaves it.
  editor.appOperationPicker().setFocus();
  // Up moves off Toggle to an operation that needs an application identifier, so the identifier
  // field appears.
  QTest::keyClick(&editor.appOperationPicker(), Qt::Key_Up);
  ASSERT_FALSE(editor.draft().appToggles);
  EXPECT_TRUE(editor.appIdentifierField().isVisible());
  EXPECT_EQ(editor.hint().text(), "A desktop entry id, or the path to a .desktop file or program");
  // The fake dialog returns this path from the next open panel.
  dialogs.chosenPath = "/usr/share/applications/org.gnome.Calculator.desktop";
  editor.chooseButton().click();
  EXPECT_EQ(editor.appIdentifierField().text(), "/usr/share/applications/org.gnome.Calculator.desktop");
  EXPECT_EQ(heard.back().appIdentifier, "/usr/share/applications/org.gnome.Calculator.desktop");
  // With no path set, the panel acts as if it was cancelled: the identifier stays, no edit is
  // reported, yet both clicks opened a panel.
  dialogs.chosenPath.reset();
  const std::size_t edits = heard.size();
  editor.chooseButton().click();
  EXPECT_EQ(editor.draft().appIdentifier, "/usr/share/applications/org.gnome.Calculator.desktop");
  EXPECT_EQ(heard.size(), edits);
  EXPECT_EQ(dialogs.openPanels.size(), 2u);

  // Set from outside, the editor shows the draft without echoing it.
  editor.setDraft(ActionDraft(KeyAction{KeyAction::Window{WindowAction::MoveRight}}));
  EXPECT_EQ(editor.windowActionPicker().currentText(), "Move Right");
  EXPECT_TRUE(editor.windowActionPicker().isVisible());
  EXPECT_EQ(heard.size(), edits);
}

// Only the destructive button confirms. Cancel is the default button and Escape dismisses, each
// callback running once per path.
TEST(ConfirmAlert, OnlyTheDestructiveButtonConfirms) {
  QWidget parent;
  parent.show();
  int confirmed = 0, dismissed = 0;
  const ConfirmAlert::Question question{QStringLiteral("Delete Move Left?"),
                                        QStringLiteral("wh will no longer be bound. This cannot be undone."),
                                        QStringLiteral("Delete")};
  // Parented to parent, so the Qt object tree owns the alert.
  auto* alert = new ConfirmAlert(&parent, question, [&] { ++confirmed; }, [&] { ++dismissed; });
  EXPECT_EQ(alert->buttonRole(&alert->destructiveButton()), QMessageBox::DestructiveRole);
  EXPECT_EQ(alert->destructiveButton().text(), "Delete");
  EXPECT_EQ(alert->cancelButton().text(), "Cancel");
  EXPECT_EQ(alert->defaultButton(), &alert->cancelButton()) << "Return must not destroy anything";
  alert->open();
  QTest::keyClick(alert, Qt::Key_Escape);
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(dismissed, 1);

  // A fresh alert is used for the confirming path.
  alert = new ConfirmAlert(&parent, question, [&] { ++confirmed; }, [&] { ++dismissed; });
  alert->open();
  alert->destructiveButton().click();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(dismissed, 1);
}

// The alert the panes' questions are put in: over the window that asked,
// its first line whole and bold, a short message in at most two lines, the
// tone's icon, and the destructive button drawn as such.
TEST(ConfirmationAlert, IsSizedToItsTextWithTheTonesIconAndABoldFirstLine) {
  QWidget window;
  window.resize(600, 400);
  window.show();
  // The first case leaves the tone at its default, while the second asks a question. The icons of
  // the two cases must differ.
  const Confirmation cases[] = {
      {"Delete Open the calculator of this desktop?", "wh will no longer be bound. This cannot be undone.", "Delete"},
      {"Replace your configuration?",
       "other.json holds 1 sequences and 1 global keys. Everything you have now is replaced.", "Replace",
       Confirmation::Tone::question},
  };
  std::vector<QImage> icons;
  for (const Confirmation& c : cases) {
    SCOPED_TRACE(c.title);
    // A message box built by QtDialogs, parented to and modal over the window.
    const auto box = QtDialogs::confirmationBox(c, &window);
    box->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->windowTitle().toStdString(), c.title);

    // QMessageBox gives its main and informative labels these object names, which is how the test
    // finds them.
    auto* heading = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* detail = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(heading && detail);
    EXPECT_TRUE(heading->font().bold());
    // The heading must be wide enough to show its whole text on one line.
    EXPECT_GE(heading->width(), heading->fontMetrics().horizontalAdvance(heading->text())) << "the title is cut";
    // The detail text is wrapped at the label's content width inside a tall rectangle, so the
    // measured height counts its lines.
    const QRect wrapped = detail->fontMetrics().boundingRect(QRect(0, 0, detail->contentsRect().width(), 1000),
                                                              Qt::TextWordWrap, detail->text());
    EXPECT_LE(wrapped.height(), 2 * detail->fontMetrics().lineSpacing()) << "a short message wraps in three";
    EXPECT_LE(box->width(), QtDialogs::kMaximumMeasure + 200);

    QPushButton* destructive = nullptr;
    // Finds the button with the destructive role; if several had that role, the last one found
    // would be kept.
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == QMessageBox::DestructiveRole) destructive = qobject_cast<QPushButton*>(button);
    }
    ASSERT_NE(destructive, nullptr);
    EXPECT_EQ(destructive->text().toStdString(), c.destructiveButton);
    EXPECT_EQ(HouseStyle::lookOf(destructive), HouseStyle::Look::destructive);
    EXPECT_EQ(HouseStyle::lookOf(box->defaultButton()), HouseStyle::Look::secondary);
    EXPECT_EQ(box->defaultButton()->text(), "Cancel") << "Return must not destroy anything";
    ASSERT_FALSE(box->iconPixmap().isNull());
    icons.push_back(box->iconPixmap().toImage());
  }
  EXPECT_NE(icons[0], icons[1]) << "a warning and a question look alike";
}

TEST(PaneStatusLine, ShowsTheLineUntilItLingersOutAndKeepsItsHeight) {
  // A manual clock lets the test advance time to the exact linger length instead of waiting.
  testing::ManualClock clock;
  PaneStatus status(clock);
  PaneStatusLine line(status);
  line.resize(400, 30);
  line.show();
  EXPECT_FALSE(line.sentence().isShowing());
  // The line keeps at least its minimum height even before it shows anything.
  EXPECT_GE(line.minimumHeight(), PaneStatusLine::kMinimumHeight);

  status.say(Status::ran, "Activation is now Ctrl+Space.", PaneStatus::successLinger);
  EXPECT_TRUE(line.sentence().isShowing());
  EXPECT_EQ(line.sentence().label().status(), Status::ran);
  EXPECT_EQ(line.sentence().sentence().text(), "Activation is now Ctrl+Space.");

  // Advancing by exactly successLinger hides the sentence, while the line keeps its height so the
  // layout does not jump.
  clock.advance(PaneStatus::successLinger);
  EXPECT_FALSE(line.sentence().isShowing());
  EXPECT_GE(line.height(), PaneStatusLine::kMinimumHeight);
}

}  // namespace
}  // namespace tavelin::app
