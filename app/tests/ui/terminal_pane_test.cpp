// The Terminal pane on Qt: rows drawn from the model, drops on the list,
// the hover controls, the context menu and accessibility actions, and the
// test button.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <sstream>

#include <tavelin/config.hpp>

#include "fakes/FakeApplicationFiles.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"
#include "ui/AccessibleNames.hpp"
#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/StatusSentence.hpp"
#include "ui/settings/TerminalList.hpp"
#include "ui/settings/TerminalPane.hpp"
#include "ui/settings/TerminalRow.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;

// listed() and row() compare these ids with row().terminal.bundleId, so they must match what the
// model stores.
constexpr const char* kFallback = "com.apple.Terminal";
constexpr const char* kKitty = "net.kovidgoyal.kitty";
constexpr const char* kXterm = "debian-xterm";
// The constructor registers this path as an application bundle mapped to kXterm, which is what
// lets a drop of the path add a kXterm row.
const std::string kXtermEntry = "/usr/share/applications/debian-xterm.desktop";

// Keeps the menu order, because the tests compare whole ordered lists.
QStringList texts(const QList<QAction*>& actions) {
  QStringList seen;
  for (const QAction* action : actions) seen << action->text();
  return seen;
}

class TerminalPaneTest : public ::testing::Test {
 protected:
  // Runs before SetUp, so the pane built there already sees all three terminals installed in the
  // fake desktop.
  TerminalPaneTest() {
    desktop.install(kFallback, "/usr/bin/x-terminal-emulator");
    desktop.install(kKitty, "/usr/share/applications/kitty.desktop");
    // An entry the catalogue does not know, which a drop puts on the list.
    desktop.install(kXterm, kXtermEntry);
    desktop.applicationBundles.insert(kXtermEntry);
    files.applications[kXtermEntry] = {kXterm};
  }

  // The default is stored and adopted before the pane exists, so its first rows already show
  // kKitty as the default.
  void SetUp() override {
    // kitty is the default; Apple Terminal is listed as the fallback.
    temp.core->adopt(temp.core->store().set_default_terminal(kKitty).value());
    pane = std::make_unique<TerminalPane>(TerminalPane::Environment{
        .model = {.core = *temp.core,
                  .workspace = desktop,
                  .applicationFiles = files,
                  .bundle = bundle,
                  .dialogs = temp.dialogs,
                  .main = temp.clock,
                  .run = runs.runner()},
        .icon = [this](const std::string& path) {
          // Every path asked for is recorded. Only kXtermEntry gets a real 20x20 pixmap, so
          // hasIcon() is true for that row alone.
          iconsAsked.push_back(path);
          if (path != kXtermEntry) return QIcon();
          QPixmap square(20, 20);
          square.fill(Qt::darkGreen);
          return QIcon(square);
        }});
    // At 460 pixels high, the canvas test's sample point 60 pixels above the bottom falls at y =
    // 400.
    pane->resize(600, 460);
    pane->show();
    settle();
  }

  // The predicate never holds, so each call always runs the loop the full 10 ms and lets queued
  // work such as saving and rebuilding rows finish.
  static void settle() { testing::processEventsUntil([] { return false; }, std::chrono::milliseconds(10)); }

  std::vector<std::string> listed() const {
    std::vector<std::string> ids;
    for (const TerminalRow* row : pane->rows()) ids.push_back(row->row().terminal.bundleId);
    return ids;
  }

  // Throws instead of returning, so a missing row fails the test with its id in the message.
  TerminalRow& row(const std::string& bundleId) const {
    for (TerminalRow* row : pane->rows()) {
      if (row->row().terminal.bundleId == bundleId) return *row;
    }
    throw std::logic_error("no row " + bundleId);
  }

  // Reads back what was written to temp.path. A file that does not parse gives "", which equals no
  // terminal id.
  std::string savedDefault() const {
    std::stringstream file;
    file << std::ifstream(temp.path).rdbuf();
    const auto settings = settings_from_json(file.str());
    return settings ? settings->terminal : "";
  }

  std::string statusText() const { return pane->statusLine().sentence().sentence().text().toStdString(); }

  // The enter event goes straight to the row and the real pointer stays where it is, so only the
  // row's own enter handling decides which controls show.
  static void hover(TerminalRow& row) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&row, &enter);
  }

  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::FakeApplicationFiles files;
  testing::FakeBundle bundle;
  testing::RecordedRuns runs;
  std::vector<std::string> iconsAsked;
  std::unique_ptr<TerminalPane> pane;
};

TEST_F(TerminalPaneTest, ADroppedDesktopEntryJoinsTheListAsTheDefaultAndIsSaved) {
  EXPECT_THAT(listed(), ElementsAre(kFallback, kKitty));
  TerminalList& list = pane->list();
  const QPoint middle = list.rect().center();

  // A drag with only text is not for the list.
  QMimeData text;
  text.setText(QStringLiteral("xterm"));
  // Text alone carries no URLs, so the list must refuse the drag and stay untargeted.
  QDragEnterEvent textEnter(middle, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&list, &textEnter);
  EXPECT_FALSE(textEnter.isAccepted());
  EXPECT_FALSE(list.targeted());

  QMimeData entry;
  entry.setUrls({QUrl::fromLocalFile(QString::fromStdString(kXtermEntry))});
  QDragEnterEvent enter(middle, Qt::CopyAction, &entry, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&list, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_TRUE(list.targeted());
  // The model's dropTargeted flag follows the list's targeted state while a usable drag hovers.
  EXPECT_TRUE(pane->model().state().value().dropTargeted);

  // The drop is sent straight to the list; settle lets the add and the save finish before rows and
  // the file are read.
  QDropEvent drop(middle, Qt::CopyAction, &entry, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&list, &drop);
  settle();
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_FALSE(list.targeted());
  // The dropped terminal is appended after the rows already listed.
  EXPECT_THAT(listed(), ElementsAre(kFallback, kKitty, kXterm));
  EXPECT_EQ(savedDefault(), kXterm);
  EXPECT_EQ(statusText(), "debian-xterm is the default terminal.");

  // The new default row: selected, its tag, its note, its icon.
  TerminalRow& added = row(kXterm);
  EXPECT_EQ(added.tagLabel().text(), "default");
  EXPECT_TRUE(added.noteLabel().isVisibleTo(pane.get()));
  EXPECT_EQ(added.noteLabel().text(),
            "Tavelin does not know this terminal. Send a test to check it runs your commands.");
  EXPECT_TRUE(added.hasIcon());
  EXPECT_FALSE(row(kKitty).hasIcon());
  EXPECT_FALSE(row(kKitty).noteLabel().isVisibleTo(pane.get()));
  EXPECT_EQ(row(kFallback).tagLabel().text(), "fallback");
  // Only the default row's name is DemiBold; other rows stay Normal.
  EXPECT_EQ(added.nameLabel().font().weight(), QFont::DemiBold);
  EXPECT_EQ(row(kKitty).nameLabel().font().weight(), QFont::Normal);
}

TEST_F(TerminalPaneTest, ControlsShowOnTheHoveredRowOnlyWhereTheyApply) {
  TerminalRow& fallback = row(kFallback);
  TerminalRow& kitty = row(kKitty);
  // Before any hover, no row shows either control.
  for (TerminalRow* r : {&fallback, &kitty}) {
    EXPECT_FALSE(r->makeDefaultButton().isVisibleTo(pane.get()));
    EXPECT_FALSE(r->removeButton().isVisibleTo(pane.get()));
  }
  hover(fallback);
  // The fallback cannot be removed; kitty is the default already.
  EXPECT_TRUE(row(kFallback).makeDefaultButton().isVisibleTo(pane.get()));
  EXPECT_FALSE(row(kFallback).removeButton().isVisibleTo(pane.get()));
  hover(kitty);
  EXPECT_FALSE(row(kFallback).makeDefaultButton().isVisibleTo(pane.get()));
  EXPECT_FALSE(row(kKitty).makeDefaultButton().isVisibleTo(pane.get()));
  ASSERT_TRUE(row(kKitty).removeButton().isVisibleTo(pane.get()));

  // Removing the default kKitty leaves only the fallback, which becomes the saved default.
  QTest::mouseClick(&row(kKitty).removeButton(), Qt::LeftButton);
  settle();
  EXPECT_THAT(listed(), ElementsAre(kFallback));
  EXPECT_EQ(savedDefault(), kFallback);
}

TEST_F(TerminalPaneTest, TheContextMenuAndAccessibilityOfferWhatEachRowAllows) {
  const QString press = QAccessibleActionInterface::pressAction();
  struct Case {
    const char* bundleId;
    QStringList menu;
    QStringList actions;
    bool selected;
  };
  // A row offers only what applies to it: the fallback, not being the default, offers Make
  // Default; the default kKitty offers removal. The press action always comes first, and selected
  // tracks being the default.
  const Case cases[] = {
      {kFallback, {"Make Default"}, {press, "Make Default"}, false},
      {kKitty, {"Remove from List"}, {press, "Remove"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundleId);
    TerminalRow& r = row(c.bundleId);
    std::unique_ptr<QMenu> menu(r.contextMenu());
    EXPECT_EQ(texts(menu->actions()), c.menu);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&r);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->state().selected, c.selected);
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_EQ(element->actionInterface()->actionNames(), c.actions);
  }
  // The accessible name joins display name, bundle id and tag with ", ".
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&row(kKitty))->text(QAccessible::Name).toStdString(),
            "kitty, net.kovidgoyal.kitty, default");

  // The accessibility action makes the fallback the default ...
  QAccessible::queryAccessibleInterface(&row(kFallback))->actionInterface()->doAction("Make Default");
  settle();
  EXPECT_EQ(savedDefault(), kFallback);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(&row(kFallback))->state().selected);

  // ... and the menu takes kitty off the list.
  std::unique_ptr<QMenu> menu(row(kKitty).contextMenu());
  // Once kKitty is no longer the default it offers both entries, so index 1 is the removal.
  ASSERT_EQ(texts(menu->actions()), (QStringList{"Make Default", "Remove from List"}));
  menu->actions().at(1)->trigger();
  // The menu was deleted along with its row, so it is released rather than deleted a second time.
  menu.release();  // went with its row
  settle();
  EXPECT_THAT(listed(), ElementsAre(kFallback));
}

TEST_F(TerminalPaneTest, AClickMakesARowTheDefault) {
  // A plain click on the row body, away from its corner controls, is enough to make it the
  // default.
  QTest::mouseClick(&row(kFallback), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  settle();
  EXPECT_EQ(savedDefault(), kFallback);
  // The status names the display name, not the bundle id.
  EXPECT_EQ(statusText(), "Apple Terminal is the default terminal.");
}

TEST_F(TerminalPaneTest, TheTestButtonWaitsForTheRunner) {
  QPushButton& test = pane->testButton();
  QTest::mouseClick(&test, Qt::LeftButton);
  // While a run is pending the button is relabelled and disabled, so the second click records no
  // second run.
  EXPECT_EQ(test.text(), "Sending…");
  EXPECT_FALSE(test.isEnabled());
  QTest::mouseClick(&test, Qt::LeftButton);
  ASSERT_EQ(runs.runs.size(), 1u);

  // A completion with no value ends the run as a success here: the label and the enabled state
  // come back, and the status names the current default.
  runs.runs[0].completion(std::nullopt);
  EXPECT_EQ(test.text(), "Send a test");
  EXPECT_TRUE(test.isEnabled());
  EXPECT_EQ(statusText(), "Sent a test to kitty.");
}

// The scrolling column must not fill itself with the platform's window
// colour: in the system appearance that is not the house canvas.
TEST_F(TerminalPaneTest, TheColumnShowsTheCanvasInTheSystemAppearance) {
  setAppearance(Appearance::System);
  settle();
  const QImage shot = pane->grab().toImage();
  const QColor canvas = House::surface(pane->palette()).canvas;
  // Below the hint, inside the scrolling column.
  const QPoint empty(pane->width() / 2, pane->height() - 60);
  // The grab is in device pixels, so the point is scaled by the ratio. name() compares RGB only.
  EXPECT_EQ(shot.pixelColor(empty * shot.devicePixelRatio()).name().toStdString(), canvas.name().toStdString());
}

// Tab meets the list once, then every button of the pane, each with a name;
// the rows' own buttons are reached through the focused row, not as stops.
TEST_F(TerminalPaneTest, TabReachesEveryControlWithAName) {
  // The first check needs every reachable control to be named; the second walks the Tab chain.
  EXPECT_THAT(testing::unnamedReachableControls(*pane), ::testing::IsEmpty());
  testing::expectTabReachesEveryControlNamed(*pane);
}

// The list is one Tab stop, before the buttons under it; the arrow keys move
// between rows, which show their controls while focused; Return makes the
// focused row the default and Delete removes it, keeping the focus in the list.
TEST_F(TerminalPaneTest, TheRowsAreReachedAndWorkedFromTheKeyboard) {
  // The window must be active for key clicks and focus changes to land on its widgets.
  pane->activateWindow();
  std::vector<std::string> stops;
  // A row is a Tab stop only if TabFocus is in its policy; only the default row has it.
  for (const TerminalRow* row : pane->rows()) {
    if (row->focusPolicy() & Qt::TabFocus) stops.push_back(row->row().terminal.bundleId);
  }
  ASSERT_EQ(stops, std::vector<std::string>{kKitty}) << "one Tab stop, on the default";
  pane->browseButton().setFocus(Qt::TabFocusReason);
  QTest::keyClick(&pane->browseButton(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), &row(kKitty)) << "Shift+Tab from Browse… lands on the list";
  QTest::keyClick(&row(kKitty), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &pane->browseButton());

  row(kKitty).setFocus(Qt::TabFocusReason);
  const std::vector<std::string> before = listed();
  // kKitty must have a row above it for Key_Up to move into.
  const auto index = std::ranges::find(before, kKitty) - before.begin();
  ASSERT_GT(index, 0);
  const std::string next = before[static_cast<std::size_t>(index - 1)];
  QTest::keyClick(&row(kKitty), Qt::Key_Up);
  ASSERT_EQ(QApplication::focusWidget(), &row(next));
  // Focus plays the part of hover: only the focused row shows its controls.
  EXPECT_TRUE(row(next).makeDefaultButton().isVisible()) << "the focused row shows what it offers";
  EXPECT_FALSE(row(kKitty).makeDefaultButton().isVisible());

  // Return on the focused row saves it as the default.
  QTest::keyClick(&row(next), Qt::Key_Return);
  settle();
  EXPECT_EQ(savedDefault(), next);

  // xterm is put on the list, then removed from it with Delete.
  ASSERT_TRUE(pane->model().drop({kXtermEntry}));
  settle();
  row(kXterm).setFocus(Qt::TabFocusReason);
  QTest::keyClick(&row(kXterm), Qt::Key_Delete);
  settle();
  EXPECT_THAT(listed(), ::testing::Not(::testing::Contains(kXterm)));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // After the focused row is deleted, focus moves to another row in the same parent, not out of
  // the list.
  EXPECT_EQ(QApplication::focusWidget()->parentWidget(), row(kKitty).parentWidget()) << "the focus stays in the list";
}

}  // namespace
}  // namespace tavelin::app
