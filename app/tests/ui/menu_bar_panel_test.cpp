// The tray panel as a person meets it: the real popup driven with key and
// mouse events and read through the accessibility tree, its model behind it
// with fakes and the manual clock; and the tray icon following the
// permissions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/PermissionController.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeLoginService.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/TempCore.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "ui/MenuBarPanel.hpp"
#include "ui/MenuBarPanelRow.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/TrayIcon.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::processEventsUntil;
using enum MenuBarPanelModel::Item;

// Offscreen presses carry no X keycode: the keys the panel knows are mapped
// here to the configuration's numbering.
std::optional<KeyEvent> translate(const QKeyEvent& event) {
  // Meta maps to cmd_key, Control to control_key and Shift to shift_key. No other modifier is
  // mapped, so Alt never shows up in the result.
  std::uint32_t modifiers = 0;
  if (event.modifiers() & Qt::MetaModifier) modifiers |= cmd_key;
  if (event.modifiers() & Qt::ControlModifier) modifiers |= control_key;
  if (event.modifiers() & Qt::ShiftModifier) modifiers |= shift_key;
  // Only these keys get a code. Any other returns nullopt and is never offered to a monitor.
  switch (event.key()) {
    case Qt::Key_Down: return KeyEvent{125, modifiers, "", ""};
    case Qt::Key_Up: return KeyEvent{126, modifiers, "", ""};
    case Qt::Key_Return: return KeyEvent{36, modifiers, "\r", "\r"};
    case Qt::Key_Enter: return KeyEvent{76, modifiers, "\x03", "\x03"};
    case Qt::Key_Space: return KeyEvent{49, modifiers, " ", " "};
    case Qt::Key_Escape: return KeyEvent{53, modifiers, "\x1b", "\x1b"};
    case Qt::Key_Q: return KeyEvent{12, modifiers, "q", "q"};
    case Qt::Key_W: return KeyEvent{13, modifiers, "w", "w"};
    case Qt::Key_Comma: return KeyEvent{43, modifiers, ",", ","};
    default: return std::nullopt;
  }
}

class MenuBarPanelViewTest : public ::testing::Test {
 protected:
  // Granting on the fake probe before the controller starts makes its first check see full
  // permissions. The blocked fixture passes false instead.
  explicit MenuBarPanelViewTest(bool granted = true) {
    if (granted) probe.grantAll();
    // All fakes and the key monitors are members built before this body runs. The controllers are
    // started before the model that needs them, and the panel comes last because it takes the
    // model and both controllers.
    permissionController = PermissionController::start({probe, desktop, bundle, temp.clock});
    loginItem = LoginItem::start(loginService, desktop);
    // The callbacks only append to `did`, so each case can compare what would have happened with
    // what was expected.
    model = MenuBarPanelModel::make(
        {.core = *temp.core,
         .permissions = *permissionController,
         .login = *loginItem,
         .workspace = desktop,
         .main = temp.clock,
         .keyMonitors = keyMonitors,
         .showTypingWindow = [this] { did.push_back("typing window"); },
         .showSettings =
             [this](std::optional<SettingsTab> tab) {
               // A settings request with a tab is recorded with that tab's label, for example
               // "settings on About".
               did.push_back(tab ? "settings on " + std::string(settingsTabLabel(*tab)) : "settings");
             },
         .terminate = [this] { did.push_back("quit"); },
         .hotkeys = &hotkeys});
    panel = std::make_unique<MenuBarPanel>(MenuBarPanel::Environment{
        model, *temp.core, *permissionController, *loginItem, QStringLiteral("2.7.1"), [](const std::string&) {}});
  }
  ~MenuBarPanelViewTest() override {
    // The panel is hidden and the loop gets 10 milliseconds to handle it while the model and
    // controllers still exist. The members are then destroyed in reverse order, panel first.
    panel->hide();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(10));
  }

  void popUp() {
    // An empty anchor rectangle means the panel has no place from the tray and opens at the
    // pointer.
    panel->popUp(QRect());
    // Waiting for exposure ensures that the key clicks and mouse moves that follow reach a shown
    // window.
    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible() && panel->windowHandle()->isExposed(); }));
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The click reaches the window, where the key monitors translate it through `translate` and
    // offer it to the model.
    QTest::keyClick(panel->windowHandle(), key, modifiers);
  }
  // This is the model's current highlighted item, nullopt when no row is highlighted.
  std::optional<MenuBarPanelModel::Item> highlighted() const { return model->state().value().highlighted; }
  QPoint centre(MenuBarPanelModel::Item item) const {
    const MenuBarPanelRow& row = panel->row(item);
    // The panel is the top-level window, so panel coordinates are the window-local points that the
    // QTest mouse calls take.
    return row.mapTo(panel.get(), row.rect().center());
  }

  testing::TempCore temp;
  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::FakeBundle bundle;
  testing::FakeLoginService loginService;
  testing::FakeHotkeyService hotkeyService;
  // The action runner does nothing. Only the hotkey registration state matters to these tests.
  HotkeyController hotkeys{hotkeyService, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  QtKeyMonitors keyMonitors{translate};
  std::shared_ptr<PermissionController> permissionController;
  std::shared_ptr<LoginItem> loginItem;
  std::shared_ptr<MenuBarPanelModel> model;
  std::unique_ptr<MenuBarPanel> panel;
  std::vector<std::string> did;
};

class BlockedMenuBarPanelViewTest : public MenuBarPanelViewTest {
 protected:
  // Permissions stay ungranted, so the panel opens in its blocked state.
  BlockedMenuBarPanelViewTest() : MenuBarPanelViewTest(false) {}
};

TEST_F(MenuBarPanelViewTest, KeysMoveTheHighlightAndPerformAfterThePanelIsGone) {
  struct Case {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::vector<std::string> did;
    bool staysOpen;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  // The first Down highlights the open row and the second the settings row. Up at the top stays
  // there, and Up with nothing highlighted wraps to quit. Return with no highlight does nothing
  // and leaves the panel open. Ctrl+W and Escape close without acting, and chords with Shift or
  // Super are not the panel's.
  const Case cases[] = {
      {"Down, Return", {{Qt::Key_Down, none}, {Qt::Key_Return, none}}, {"typing window"}, false},
      {"Down twice, Space", {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Space, none}}, {"settings"}, false},
      {"Up past the top, Enter", {{Qt::Key_Down, none}, {Qt::Key_Up, none}, {Qt::Key_Up, none}, {Qt::Key_Enter, none}},
       {"typing window"}, false},
      {"Up from nothing, Return", {{Qt::Key_Up, none}, {Qt::Key_Return, none}}, {"quit"}, false},
      {"Return on nothing", {{Qt::Key_Return, none}}, {}, true},
      {"Escape", {{Qt::Key_Down, none}, {Qt::Key_Escape, none}}, {}, false},
      {"Ctrl+,", {{Qt::Key_Comma, Qt::ControlModifier}}, {"settings"}, false},
      {"Ctrl+Q", {{Qt::Key_Q, Qt::ControlModifier}}, {"quit"}, false},
      {"Ctrl+W", {{Qt::Key_W, Qt::ControlModifier}}, {}, false},
      {"Ctrl+Shift+Q is not the panel's", {{Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier}}, {}, true},
      {"Super+Q is not the panel's", {{Qt::Key_Q, Qt::MetaModifier}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    did.clear();
    popUp();
    // Each case starts closed, so this also checks that the highlight from the previous case is
    // cleared.
    EXPECT_EQ(highlighted(), std::nullopt);  // each opening starts afresh
    for (const auto& [key, modifiers] : c.keys) press(key, modifiers);
    // Chosen actions are queued on the manual clock, so they run only on drain, after the panel
    // has closed.
    EXPECT_THAT(did, IsEmpty());  // nothing runs before the panel is gone
    temp.clock.drain();
    EXPECT_EQ(did, c.did);
    EXPECT_EQ(panel->isVisible(), c.staysOpen);
    // The model listens for keys only while the panel is open.
    EXPECT_EQ(model->isMonitoringKeys(), c.staysOpen);
    panel->hide();
  }
}

TEST_F(MenuBarPanelViewTest, TheHighlightIsDrawnOnTheRowTheModelNames) {
  popUp();
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  for (const auto item : MenuBarPanelModel::allItems) {
    // After two Downs, exactly one row, settings, is highlighted.
    EXPECT_EQ(panel->row(item).isHighlighted(), item == settings) << MenuBarPanelModel::title(item);
  }
  // The pointer takes the highlight, and leaving its row clears it.
  QTest::mouseMove(panel->windowHandle(), centre(about));
  // Pointer moves are handled on the loop, so the test waits for the model to follow.
  ASSERT_TRUE(processEventsUntil([&] { return highlighted() == about; }));
  EXPECT_TRUE(panel->row(about).isHighlighted());
  EXPECT_FALSE(panel->row(settings).isHighlighted());
  // The point (150, 10) lies in the header, outside every row.
  QTest::mouseMove(panel->windowHandle(), QPoint(150, 10));  // the header
  ASSERT_TRUE(processEventsUntil([&] { return !highlighted(); }));
  EXPECT_FALSE(panel->row(about).isHighlighted());

  // A click performs the row.
  QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, centre(about));
  temp.clock.drain();
  EXPECT_THAT(did, ElementsAre("settings on About"));
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(MenuBarPanelViewTest, TheLoginRowShowsItsFailureUnderItAndKeepsThePanelOpen) {
  popUp();
  EXPECT_EQ(panel->row(login).switchState(), false);
  EXPECT_FALSE(panel->loginProblem().isVisible());
  // The height is kept so the problem text's extra room can be measured.
  const int before = panel->height();

  // The fake service refuses the change. The message appears under the row, the panel grows and
  // stays open, and the switch stays off.
  loginService.refusal = "The login item could not be registered.";
  QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, centre(login));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->loginProblem().isVisible());
  EXPECT_EQ(panel->loginProblemText().text(), "The login item could not be registered.");
  EXPECT_GT(panel->height(), before);
  EXPECT_EQ(panel->row(login).switchState(), false);

  // With the refusal cleared the same click succeeds. The problem hides, the height returns and
  // the switch turns on.
  loginService.refusal.reset();
  QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, centre(login));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(panel->loginProblem().isVisible());
  EXPECT_EQ(panel->height(), before);
  EXPECT_EQ(panel->row(login).switchState(), true);
  temp.clock.drain();
  // The login switch acts in place, so draining the clock queues nothing into `did`.
  EXPECT_THAT(did, IsEmpty());
}

TEST_F(MenuBarPanelViewTest, RowsAreButtonsToAccessibility) {
  popUp();
  QAccessibleInterface* loginRow = QAccessible::queryAccessibleInterface(&panel->row(login));
  ASSERT_NE(loginRow, nullptr);
  EXPECT_EQ(loginRow->role(), QAccessible::Button);
  EXPECT_EQ(loginRow->text(QAccessible::Name), "Open at Login");
  // The switch state is exposed as the Value, "off" or "on".
  EXPECT_EQ(loginRow->text(QAccessible::Value), "off");

  QAccessibleInterface* openRow = QAccessible::queryAccessibleInterface(&panel->row(open));
  ASSERT_NE(openRow, nullptr);
  EXPECT_EQ(openRow->role(), QAccessible::Button);
  EXPECT_EQ(openRow->text(QAccessible::Name), "Open Tavelin");
  EXPECT_EQ(openRow->text(QAccessible::Value), "");
  // The trailing text shows the row's chord. "Alt+Space" is the activation chord, the same one the
  // taken-chord test reports as taken.
  EXPECT_EQ(panel->row(open).trailing(), "Alt+Space");
  EXPECT_EQ(panel->row(quit).trailing(), "Ctrl+Q");

  // The default action is a click.
  QAccessibleActionInterface* action = loginRow->actionInterface();
  ASSERT_NE(action, nullptr);
  // The press action acts like a click, so the Value changes at once with no drain.
  action->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(loginRow->text(QAccessible::Value), "on");
  // The open row's press goes through the clock like a click, so it is recorded only after the
  // drain.
  openRow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  temp.clock.drain();
  EXPECT_THAT(did, ElementsAre("typing window"));

  // Every row the panel shows has a name.
  for (const auto item : model->items()) {
    // A row's accessible name is the model's title for its item, read as UTF-8.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&panel->row(item))->text(QAccessible::Name),
              QString::fromUtf8(MenuBarPanelModel::title(item).data()));
  }
}

// A screen reader finds the open panel among the application's windows (Qt
// leaves popups out), and meets the row the keys highlight as the focus.
TEST_F(MenuBarPanelViewTest, TheOpenPanelIsAWindowOfTheApplicationAndTheHighlightIsItsFocus) {
  QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
  // Returns the panel's index among the application's accessible children, or -1 when it is not
  // there.
  const auto listed = [&] {
    for (int i = 0; i < application->childCount(); ++i) {
      if (QAccessibleInterface* window = application->child(i); window && window->object() == panel.get()) return i;
    }
    return -1;
  };
  EXPECT_EQ(listed(), -1) << "a closed panel is listed";
  popUp();
  const int index = listed();
  ASSERT_GE(index, 0);
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(panel.get());
  // The index found by searching must match the one the application reports, and the parent must
  // be the application.
  EXPECT_EQ(application->indexOfChild(window), index);
  EXPECT_EQ(window->parent(), application);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Tavelin");
  EXPECT_FALSE(window->state().invisible);

  // (The focus events themselves need a reader on the bus: the end-to-end
  // scenario hears them.)
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  // Two Downs put the highlight on settings, and that row reports the focused state.
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(&panel->row(settings))->state().focused);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(&panel->row(open))->state().focused);

  panel->hide();
  // Once hidden, the panel drops out of the application's windows again.
  EXPECT_EQ(listed(), -1) << "a closed panel is listed";
}

TEST_F(BlockedMenuBarPanelViewTest, WhileKeysCannotReachUsThePanelAndTheIconSaySo) {
  // The tray takes the model and a getter for the panel. The getter here returns the fixture's
  // panel.
  TrayIcon tray(*model, [this]() -> MenuBarPanel& { return *panel; });
  popUp();
  // Without permissions the permissions row is shown, the header status is blocked and the tray
  // icon is faint.
  EXPECT_TRUE(panel->row(permissions).isVisible());
  EXPECT_EQ(panel->headerStatus().status(), Status::blocked);
  EXPECT_EQ(panel->headerStatus().toolTip(), "Global keys or window control is blocked");
  EXPECT_TRUE(panel->blockedSentence().isVisible());
  EXPECT_FALSE(tray.showsWhole());
  EXPECT_EQ(tray.label(), "Tavelin, blocked");
  EXPECT_EQ(tray.icon().toolTip(), "Tavelin, blocked");
  press(Qt::Key_Down);
  // In the blocked state, the first Down lands on the permissions row rather than on the open row.
  EXPECT_EQ(highlighted(), permissions);

  // Granted in the system's settings: the next check redraws both.
  const int blockedHeight = panel->height();
  // The grant takes effect only at the controller's next poll, so the clock is advanced by one
  // interval. The open panel and the tray both redraw without reopening.
  probe.grantAll();
  temp.clock.advance(PermissionController::pollInterval);
  EXPECT_FALSE(panel->row(permissions).isVisible());
  EXPECT_EQ(panel->headerStatus().status(), Status::granted);
  EXPECT_EQ(panel->headerStatus().toolTip(), "Global keys and window control work");
  EXPECT_FALSE(panel->blockedSentence().isVisible());
  // Losing the permissions row and the blocked sentence makes the panel shorter.
  EXPECT_LT(panel->height(), blockedHeight);
  EXPECT_TRUE(tray.showsWhole());
  EXPECT_EQ(tray.icon().toolTip(), "Tavelin");
}

// The activation chord held by another program: the icon is faint and its
// tooltip says what to do, until a chord that works is registered.
TEST_F(MenuBarPanelViewTest, ATakenActivationChordMakesTheIconFaintWithASentence) {
  TrayIcon tray(*model, [this]() -> MenuBarPanel& { return *panel; });
  EXPECT_TRUE(tray.showsWhole());
  // Key code 49 with option_key is the chord the tooltip calls Alt+Space. The fake reports it as
  // held elsewhere, and apply registers the settings again.
  hotkeyService.takenElsewhere = {{49, option_key}};
  hotkeys.apply(temp.core->settings());
  EXPECT_FALSE(tray.showsWhole());
  EXPECT_EQ(tray.label(), "Tavelin, blocked");
  EXPECT_EQ(tray.icon().toolTip(),
            "Alt+Space is taken by another program. Record another chord in the settings to open Tavelin from the "
            "keyboard.");
  // With the chord free again, a fresh apply brings the whole icon and the plain tooltip back.
  hotkeyService.takenElsewhere.clear();
  hotkeys.apply(temp.core->settings());
  EXPECT_TRUE(tray.showsWhole());
  EXPECT_EQ(tray.icon().toolTip(), "Tavelin");
}

// Without a tray the application says so once; the panel is made only when
// the icon is first clicked.
TEST(TrayIconTest, WithoutATrayTheApplicationSaysSoOnce) {
  // The offscreen platform has no system tray, and this whole test relies on that.
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());  // offscreen has none
  testing::TempCore temp;
  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::FakeBundle bundle;
  testing::FakeLoginService loginService;
  QtKeyMonitors keys{translate};
  const auto permissions = PermissionController::start({probe, desktop, bundle, temp.clock});
  const auto login = LoginItem::start(loginService, desktop);
  // The callbacks for the typing window, the settings and quitting are left empty, as are the
  // hotkeys.
  const auto model = MenuBarPanelModel::make(
      {*temp.core, *permissions, *login, desktop, temp.clock, keys, {}, {}, {}});
  std::unique_ptr<MenuBarPanel> panel;
  testing::LogRecorder log;
  // The getter makes the panel on its first call, so a null panel proves the getter has not been
  // called.
  TrayIcon tray(*model, [&]() -> MenuBarPanel& {
    if (!panel) {
      panel = std::make_unique<MenuBarPanel>(
          MenuBarPanel::Environment{model, *temp.core, *permissions, *login, QStringLiteral("2.7.1"), {}});
    }
    return *panel;
  });
  // Without a tray, show reports failure.
  EXPECT_FALSE(tray.show());
  EXPECT_FALSE(panel) << "no panel is made before the icon is clicked";
  // Emitting the signal directly stands in for a click on the icon. The tray then calls the getter
  // and pops the panel up.
  Q_EMIT tray.icon().activated(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  panel->hide();
  const auto lines = log.lines();
  // Exactly one log line mentions the tray over both the show and the activation.
  EXPECT_EQ(std::ranges::count_if(lines, [](const auto& line) { return line.message.find("tray") != std::string::npos; }),
            1);
  EXPECT_TRUE(log.has(LogLevel::Info, "No system tray on this desktop; Tavelin runs from its chord alone."));
}

TEST(MenuBarPanelPlacement, HangsFromTheIconInsideTheScreen) {
  // The screen's usable area stops at 776. For the top bar the panel opens 4 below the icon's
  // bottom at 22, so y is 26. For the dock it opens 4 above the icon's top at 777, so y is 773 -
  // 220 = 553, and x is 1280 - 300 = 980 to stay on screen. At the pointer y of 700, 700 + 220
  // would pass 776, so the panel rises to 700 - 220 = 480.
  const QRect screen(0, 0, 1280, 776);  // a dock of 24 below
  const QSize size(300, 220);
  struct Case {
    const char* name;
    QRect anchor;
    QPoint pointer;
    QPoint expected;
  };
  const Case cases[] = {
      {"a top bar: under the icon", QRect(400, 0, 22, 22), {}, {400, 26}},
      {"a bottom dock: over the icon, pushed in from the right edge", QRect(1257, 777, 22, 22), {}, {980, 773 - 220}},
      {"no place from the tray: at the pointer", QRect(), QPoint(500, 300), {500, 300}},
      {"at the pointer near the bottom: over it", QRect(), QPoint(500, 700), {500, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MenuBarPanel::placement(size, c.anchor, c.pointer, screen), c.expected);
  }
}

}  // namespace
}  // namespace tavelin::app
