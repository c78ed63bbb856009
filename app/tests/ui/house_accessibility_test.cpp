// The house controls as the keyboard and a screen reader meet them: what
// each is in the accessibility tree, that the keyboard's place shows on
// each in both appearances, and that it never looks like "selected" or
// "recording".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/HotkeyRecorder.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/TempCore.hpp"
#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseSegmented.hpp"
#include "ui/HouseSwitch.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/OutboundLink.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/QtTypingWindow.hpp"
#include "ui/RevealButton.hpp"
#include "ui/settings/ActionEditor.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/ChordBox.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/SettingsToolbar.hpp"

namespace tavelin::app {
namespace {

QAccessibleInterface* element(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// A window of every house control, each where the panes put it.
struct Controls {
  Controls() {
    hotkeys.apply(temp.core->settings());
    recorder->setChord(49, option_key);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(tabs);
    column->addWidget(new LabelledRow(QStringLiteral("Hotkey"), hotkey, LabelledRow::Alignment::top));
    column->addWidget(new LabelledRow(QStringLiteral("Login"), login));
    column->addWidget(new LabelledRow(QStringLiteral("Theme"), theme));
    column->addWidget(new LabelledRow(QStringLiteral("Keys"), field));
    column->addWidget(editor);
    for (QWidget* w : std::initializer_list<QWidget*>{save, cancel, link, reveal}) column->addWidget(w);
    HousePrimaryButtonStyle::apply(*save);
    HouseSecondaryButtonStyle::apply(*cancel);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(testing::processEventsUntil([&] { return window.isActiveWindow(); }));
  }

  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors monitors;
  testing::FakeHotkeyService service;
  testing::FakeDialogs dialogs;
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  // Made before the field below, which holds it from the start.
  std::shared_ptr<HotkeyRecorder> recorder = HotkeyRecorder::make(
      {.keyMonitors = monitors, .core = *temp.core, .hotkeys = hotkeys, .suspendsActivation = false, .recorded = {}});
  std::vector<std::string> opened;
  std::vector<int> themes;

  QWidget window;
  SettingsToolbar* tabs = new SettingsToolbar;
  HotkeyField* hotkey = new HotkeyField(recorder, {});
  HouseSwitch* login = new HouseSwitch(QStringLiteral("Open at login"));
  HouseSegmented* theme = new HouseSegmented(
      {{0, QStringLiteral("System")}, {1, QStringLiteral("Dark")}, {2, QStringLiteral("Light")}}, 1,
      [this](int value) { themes.push_back(value); });
  HouseTextField* field = new HouseTextField(QStringLiteral("wh"));
  ActionEditor* editor = new ActionEditor(ActionDraft(KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}),
                                          dialogs, {});
  QPushButton* save = new QPushButton(QStringLiteral("Save"));
  QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"));
  OutboundLink* link = new OutboundLink(QStringLiteral("Privacy Policy"), "https://tavelin.org/privacy",
                                        [this](const std::string& url) { opened.push_back(url); });
  RevealButton* reveal = new RevealButton([this] { opened.emplace_back("reveal"); });
};

TEST(HouseAccessibility, EachHouseControlIsReadThroughTheTree) {
  Controls c;
  c.tabs->selectTab(SettingsTab::sequences);
  QtTypingWindow typing(new QWidget, {600, 400}, TypingWindowStyle{}, {});

  struct Row {
    const char* what;
    QObject* object;
    QAccessible::Role role;
    QString name;
    std::optional<QString> value = std::nullopt;
    std::optional<bool> checked = std::nullopt;
    bool pressable = false;
  };
  const QString chord = c.hotkey->chordBox().text();
  ASSERT_EQ(chord, "Alt+Space");
  QAccessibleInterface* tabList = element(c.tabs);
  ASSERT_EQ(tabList->childCount(), 6) << "the six tabs and nothing else";
  const Row rows[] = {
      {"a main window", &typing, QAccessible::Window, QStringLiteral("Tavelin")},
      {"the tab bar", c.tabs, QAccessible::PageTabList, {}},
      {"the chord box", &c.hotkey->chordBox(), QAccessible::EditableText, "Hotkey", chord, std::nullopt, true},
      {"the login switch", c.login, QAccessible::CheckBox, "Open at login", std::nullopt, false, true},
      {"a segmented choice", c.theme, QAccessible::Grouping, "Theme"},
      {"its chosen segment", c.theme->segment(1), QAccessible::RadioButton, "Dark", std::nullopt, true, true},
      {"another segment", c.theme->segment(2), QAccessible::RadioButton, "Light", std::nullopt, false, true},
      {"a text field", c.field, QAccessible::EditableText, "Keys"},
      {"the Action picker", &c.editor->kindPicker(), QAccessible::ComboBox, "Action", QStringLiteral("Application"),
       std::nullopt, true},
      {"the Operation picker", &c.editor->appOperationPicker(), QAccessible::ComboBox, "Operation",
       QStringLiteral("Toggle recent apps"), std::nullopt, true},
      {"a primary button", c.save, QAccessible::Button, "Save", std::nullopt, std::nullopt, true},
      {"a link", c.link, QAccessible::Link, "Privacy Policy", std::nullopt, std::nullopt, true},
      {"a reveal button", c.reveal, QAccessible::Button, "Show in Folder", std::nullopt, std::nullopt, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QAccessibleInterface* read = element(row.object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), row.role);
    if (!row.name.isEmpty()) {
      EXPECT_EQ(read->text(QAccessible::Name), row.name);
    }
    if (row.value) {
      EXPECT_EQ(read->text(QAccessible::Value), *row.value);
    }
    if (row.checked) {
      EXPECT_TRUE(read->state().checkable);
      EXPECT_EQ(static_cast<bool>(read->state().checked), *row.checked);
    }
    QAccessibleActionInterface* actions = read->actionInterface();
    EXPECT_EQ(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), row.pressable);
  }
  // The chord box is a read-only field whose text a reader can read out.
  QAccessibleInterface* box = element(&c.hotkey->chordBox());
  EXPECT_TRUE(box->state().readOnly);
  ASSERT_NE(box->textInterface(), nullptr);
  EXPECT_EQ(box->textInterface()->text(0, box->textInterface()->characterCount()), chord);
  // The page shown is the selected tab, and only it.
  for (int i = 0; i < 6; ++i) {
    QAccessibleInterface* tab = tabList->child(i);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(static_cast<bool>(tab->state().selected), i == rawValue(SettingsTab::sequences)) << i;
  }
}

// What a reader's actions and the keys do: a link and a page tab pressed
// through the tree, a link followed with Return, a chord box starting to
// record.
TEST(HouseAccessibility, PressActionsAndReturnDoWhatAClickDoes) {
  Controls c;
  element(c.link)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_THAT(c.opened, ::testing::ElementsAre("https://tavelin.org/privacy"));
  c.reveal->setFocus(Qt::TabFocusReason);
  QTest::keyClick(c.reveal, Qt::Key_Return);
  ASSERT_TRUE(testing::processEventsUntil([&] { return c.opened.size() == 2; }));
  EXPECT_EQ(c.opened.back(), "reveal");

  element(c.tabs)->child(rawValue(SettingsTab::about))->actionInterface()->doAction(
      QAccessibleActionInterface::pressAction());
  EXPECT_EQ(c.tabs->selectedTab(), SettingsTab::about);

  element(&c.hotkey->chordBox())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(c.recorder->isRecording());
  c.recorder->stop();
}

// A segmented choice is one Tab stop, on the chosen segment; the arrows
// choose along the row, stopping at its ends.
// A binding list's rows as a screen reader reads them: not showing while the
// list is on another page or scrolled out of sight; selected as the owner's
// model selects; focused where the keyboard is; a press picks the row.
TEST(HouseAccessibility, BindingListRowsShowOnlyOnScreenWithTheirSelectionAndFocus) {
  QStackedWidget window;
  auto* other = new QPushButton(QStringLiteral("Elsewhere"));
  std::vector<std::string> picked;
  auto* list = new BindingList({.row = {.keysWidth = 80, .boldKeysWhenSelected = true, .summaryMaxWidth = 160},
                                .empty = QStringLiteral("None")},
                               {.select = [&](const std::string& id) { picked.push_back(id); },
                                .hover = [](std::optional<std::string>) {},
                                .open = [](const std::string&) {},
                                .key = {}});
  window.addWidget(other);
  window.addWidget(list);
  std::vector<BindingListModel::Row> rows;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({.id = "id" + n, .keys = "k" + n, .description = "Row " + n, .summary = "echo " + n});
  }
  list->setRows(rows, "id1", std::nullopt);
  window.resize(400, 200);  // some rows below the fold
  window.show();
  window.activateWindow();
  ASSERT_TRUE(testing::processEventsUntil([&] { return window.isActiveWindow(); }));

  QAccessibleInterface* view = element(&list->view());
  ASSERT_EQ(view->childCount(), 40);
  const auto row = [&](int i) { return view->child(i); };
  EXPECT_EQ(row(1)->role(), QAccessible::ListItem);
  EXPECT_EQ(row(1)->text(QAccessible::Name).toStdString(), "k1, Row 1, echo 1");
  EXPECT_TRUE(row(0)->state().invisible) << "a row of the page not shown";

  window.setCurrentWidget(list);
  list->view().setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(testing::processEventsUntil([&] { return list->view().hasFocus(); }));
  EXPECT_FALSE(row(0)->state().invisible);
  EXPECT_TRUE(row(39)->state().invisible) << "a row scrolled out of sight";
  EXPECT_TRUE(row(1)->state().selectable);
  EXPECT_TRUE(row(1)->state().selected);
  EXPECT_FALSE(row(0)->state().selected);
  EXPECT_TRUE(row(1)->state().focused);
  EXPECT_FALSE(row(0)->state().focused);
  other->setFocus();
  window.setCurrentWidget(other);
  EXPECT_FALSE(row(1)->state().focused);
  EXPECT_TRUE(row(1)->state().invisible);

  // Rows and their states follow new rows and a new selection.
  rows.resize(3);
  list->setRows(rows, "id2", std::nullopt);
  EXPECT_EQ(view->childCount(), 3);
  EXPECT_TRUE(row(2)->state().selected);
  EXPECT_FALSE(row(1)->state().selected);
  ASSERT_NE(row(0)->actionInterface(), nullptr);
  row(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(picked, std::vector<std::string>{"id0"});
}

TEST(HouseSegmented, IsOneTabStopAndTheArrowsChoose) {
  Controls c;
  c.field->setFocus(Qt::TabFocusReason);
  QTest::keyClick(c.field, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), c.theme->segment(1)) << "Backtab lands on the chosen segment";
  QTest::keyClick(c.theme->segment(1), Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), c.theme->segment(2));
  EXPECT_EQ(c.theme->selection(), 2);
  QTest::keyClick(c.theme->segment(2), Qt::Key_Right);
  EXPECT_EQ(c.theme->selection(), 2) << "the row's end";
  QTest::keyClick(c.theme->segment(2), Qt::Key_Left);
  QTest::keyClick(c.theme->segment(1), Qt::Key_Up);
  EXPECT_EQ(c.theme->selection(), 0);
  EXPECT_THAT(c.themes, ::testing::ElementsAre(2, 1, 0));
  QTest::keyClick(c.theme->segment(0), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), c.field) << "Tab leaves the group from any segment";
  QTest::keyClick(c.field, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), c.theme->segment(0));
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

QColor pixel(QWidget& widget, QPoint at) {
  QApplication::processEvents();
  return widget.grab().toImage().pixelColor(at);
}

// The keyboard's place shows on each control in both appearances as a ring
// in the focus ink (the label's ink on a primary button), at least 3:1
// against what it touches; a selected segment keeps its amber edge beside it
// and a recording chord box keeps its amber ring instead.
TEST(HouseStyle, FocusRingShowsOnEveryControlUnlikeSelectedOrRecording) {
  Controls c;
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    const House::Surface s = House::surface(dark);
    struct Ring {
      const char* what;
      QWidget* control;
      QPoint at;  // a pixel of the ring at the left edge
      QColor ink, under;
    };
    const auto middle = [](QWidget* w, int x) { return QPoint(x, w->height() / 2); };
    QWidget* segment = c.theme->segment(1);
    const Ring rings[] = {
        {"primary button", c.save, middle(c.save, 3), House::onAmber(), House::amber500()},
        {"secondary button", c.cancel, middle(c.cancel, 3), s.focus(), s.raised},
        {"selected segment", segment, middle(segment, 3), s.focus(), s.raised},
        {"picker", &c.editor->kindPicker(), middle(&c.editor->kindPicker(), 3), s.focus(), s.raised},
        {"chord box", &c.hotkey->chordBox(), middle(&c.hotkey->chordBox(), 2), s.focus(), s.canvas},
        {"switch", c.login, middle(c.login, 2), s.focus(), s.canvas},
        {"link", c.link, middle(c.link, 1), s.focus(), s.canvas},
        {"reveal button", c.reveal, middle(c.reveal, 1), s.focus(), s.canvas},
    };
    for (const Ring& ring : rings) {
      SCOPED_TRACE(ring.what);
      EXPECT_GE(House::contrast(ring.ink, ring.under), 3.0);
      c.field->setFocus(Qt::TabFocusReason);
      EXPECT_TRUE(near(pixel(*ring.control, ring.at), ring.under)) << "no ring without the focus";
      ring.control->setFocus(Qt::TabFocusReason);
      EXPECT_TRUE(near(pixel(*ring.control, ring.at), ring.ink)) << "the ring with it";
    }
    // Selected and focused at once: the amber edge stays outside the ring.
    EXPECT_TRUE(near(pixel(*segment, middle(segment, 0)), House::amber500()));

    // Focus reached with a click shows no ring on a button.
    c.field->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(c.cancel, Qt::LeftButton);
    ASSERT_TRUE(c.cancel->hasFocus());
    EXPECT_TRUE(near(pixel(*c.cancel, middle(c.cancel, 3)), s.raised));

    // Recording is amber, focus is ink: never the same ring.
    c.hotkey->chordBox().setFocus(Qt::TabFocusReason);
    const QColor focused = pixel(c.hotkey->chordBox(), middle(&c.hotkey->chordBox(), 2));
    c.hotkey->chordBox().click();
    ASSERT_TRUE(c.recorder->isRecording());
    const QColor recording =
        c.hotkey->chordBox().grab().toImage().pixelColor(middle(&c.hotkey->chordBox(), 2));
    c.recorder->stop();
    EXPECT_TRUE(near(recording, s.amberText));
    EXPECT_FALSE(near(focused, recording));
  }
  setAppearance(Appearance::System);
}

}  // namespace
}  // namespace tavelin::app
