/*
 * Tests the menu bar panel's model. The fixture starts a permission controller, a login item and a
 * hotkey controller over fakes, then builds the panel with callbacks that only record what they
 * were asked to do, attaches a fake panel window and starts its key monitor. The tests check the
 * rows shown for the permission state, the tray text that follows the hotkey controller, moving
 * the highlight, the key table and the login row. Actions are queued on the main clock: the record
 * stays empty until the clock is drained, by which time the panel has closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/MenuBarPanelModel.hpp"
#include "controllers/PermissionController.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakeLoginService.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Item = MenuBarPanelModel::Item;
using enum MenuBarPanelModel::Item;

// Characters and bare characters are both set from bare, empty for keys recognised only by their
// key code.
KeyEvent key(std::uint32_t keyCode, std::uint32_t modifiers = 0, std::string bare = "") {
  return {keyCode, modifiers, bare, bare};
}
// A chord on an ordinary key, Ctrl by default.
KeyEvent command(std::string bare, std::uint32_t modifiers = control_key) { return key(7, modifiers, std::move(bare)); }
const KeyEvent kDown = key(125), kUp = key(126), kReturn = key(36), kSpace = key(49, 0, " "), kEnter = key(76),
               kEscape = key(53);

// The panel window the model sees: key says whether the panel has the keyboard, and close takes it
// away and counts the call.
class FakePanelWindow final : public MenuBarPanelWindow {
 public:
  bool isKeyWindow() const override { return key; }
  void close() override {
    key = false;
    ++closes;
  }
  bool key = true;
  int closes = 0;
};

class MenuBarPanelTest : public ::testing::Test {
 protected:
  // The permission controller and login item are started before the panel, which is given
  // references to them; the blocked fixture passes false so no permission is granted.
  explicit MenuBarPanelTest(bool granted = true) {
    if (granted) probe.grantAll();
    permissionController = PermissionController::start({probe, desktop, bundle, clock});
    loginItem = LoginItem::start(loginService, desktop);
    panel = MenuBarPanelModel::make({.core = core,
                                     .permissions = *permissionController,
                                     .login = *loginItem,
                                     .workspace = desktop,
                                     .main = clock,
                                     .keyMonitors = keys,
                                     .showTypingWindow = [this] { did.push_back("typing window"); },
                                     .showSettings =
                                         [this](std::optional<SettingsTab> tab) {
                                           did.push_back(tab ? "settings on " + std::string(settingsTabLabel(*tab))
                                                             : "settings");
                                         },
                                     .terminate = [this] { did.push_back("quit"); },
                                     .hotkeys = &hotkeys});
    panel->setWindow(&window);
    panel->startKeys();
  }
  // Assumes the panel's state holds a value.
  std::optional<Item> highlighted() { return panel->state().value().highlighted; }
  void clearHighlight() {
    // Unhover clears only the row it names, so clearing needs the row that is highlighted.
    if (const auto item = highlighted()) panel->unhover(*item);
  }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::ManualClock& clock = temp.clock;
  testing::FakePermissionProbe probe;
  testing::FakeDesktop desktop;
  testing::FakeBundle bundle;
  testing::FakeLoginService loginService;
  testing::FakeKeyMonitors keys;
  testing::LogRecorder log;
  FakePanelWindow window;
  testing::FakeHotkeyService hotkeyService;
  // Runs nothing: only the hotkey controller's view of the activation chord matters here.
  HotkeyController hotkeys{hotkeyService, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  std::shared_ptr<PermissionController> permissionController;
  std::shared_ptr<LoginItem> loginItem;
  std::shared_ptr<MenuBarPanelModel> panel;
  std::vector<std::string> did;
};

class BlockedMenuBarPanelTest : public MenuBarPanelTest {
 protected:
  BlockedMenuBarPanelTest() : MenuBarPanelTest(false) {}
};

TEST_F(MenuBarPanelTest, WithPermissionsGrantedThereIsNoGrantRow) {
  // Five rows with no permission row.
  EXPECT_THAT(panel->items(), ElementsAre(open, settings, about, login, quit));
  EXPECT_EQ(panel->headerStatus(), Status::granted);
  EXPECT_EQ(panel->headerTooltip(), "Global keys and window control work");
  EXPECT_EQ(panel->trayLabel(), "Tavelin");
  EXPECT_EQ(panel->trailing(open), "Alt+Space");
  EXPECT_EQ(panel->trailing(settings), "Ctrl+,");
  EXPECT_EQ(panel->trailing(about), std::nullopt);
  EXPECT_EQ(panel->accessibilityValue(login), "off");
  EXPECT_EQ(panel->accessibilityValue(quit), std::nullopt);
}

TEST_F(BlockedMenuBarPanelTest, WithAPermissionMissingTheFirstRowGrantsIt) {
  EXPECT_THAT(panel->items(), ElementsAre(permissions, open, settings, about, login, quit));
  EXPECT_EQ(MenuBarPanelModel::title(panel->items()[0]), "Permissions…");
  EXPECT_EQ(panel->headerStatus(), Status::blocked);
  EXPECT_EQ(panel->trayLabel(), "Tavelin, blocked");
  EXPECT_TRUE(keys.press(kDown));
  EXPECT_EQ(highlighted(), permissions);

  // Granted meanwhile: the row goes, and the highlight on it counts as none.
  probe.grantAll();
  permissionController->refresh();
  panel->move(+1);
  EXPECT_EQ(highlighted(), open);
}

// A taken activation chord leaves Tavelin without its way in from the
// keyboard: the tray is faint and says why until a chord that works is in.
TEST_F(MenuBarPanelTest, TheTrayShowsATakenActivationChordUntilOneWorks) {
  int changes = 0;
  const Subscription following = panel->followTray([&changes] { ++changes; });
  EXPECT_TRUE(panel->trayWhole());
  EXPECT_EQ(panel->trayTooltip(), "Tavelin");

  // The chord shown as Alt+Space is reported taken by another program.
  hotkeyService.takenElsewhere = {{49, option_key}};
  Settings settings = core.settings();
  hotkeys.apply(settings);
  EXPECT_FALSE(panel->trayWhole());
  EXPECT_EQ(panel->trayLabel(), "Tavelin, blocked");
  EXPECT_EQ(panel->trayTooltip(),
            "Alt+Space is taken by another program. Record another chord in the settings to open Tavelin from the "
            "keyboard.");
  EXPECT_EQ(panel->headerStatus(), Status::granted);  // the permissions are still all there

  settings.activation_hotkey = {49, control_key};
  hotkeys.apply(settings);
  EXPECT_TRUE(panel->trayWhole());
  EXPECT_EQ(panel->trayTooltip(), "Tavelin");
  // One call when following starts, then one per apply, so at least three.
  EXPECT_GE(changes, 3);  // at once, then each change
}

TEST_F(MenuBarPanelTest, MovingTheHighlightStopsAtEitherEnd) {
  struct Case {
    std::optional<Item> from;
    int step;
    Item to;
  };
  const Case cases[] = {
      {std::nullopt, +1, open}, {std::nullopt, -1, quit}, {open, -1, open},   {open, +1, settings},
      {quit, +1, quit},         {login, -1, about},        {login, +1, quit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.from) + " by " + std::to_string(c.step));
    if (c.from) {
      panel->hover(*c.from);
    } else {
      clearHighlight();
    }
    panel->move(c.step);
    EXPECT_EQ(highlighted(), c.to);
  }
}

TEST_F(MenuBarPanelTest, TheKeyTable) {
  struct Case {
    const char* name;
    std::optional<Item> before;
    KeyEvent event;
    bool handled;
    std::optional<Item> after;
    std::vector<std::string> did;  // once the main queue has turned
    int closes;
  };
  const Case cases[] = {
      {"down", open, kDown, true, settings, {}, 0},
      {"up", settings, kUp, true, open, {}, 0},
      {"Return with nothing highlighted", std::nullopt, kReturn, true, std::nullopt, {}, 0},
      {"Return", about, kReturn, true, std::nullopt, {"settings on About"}, 1},
      {"Space", open, kSpace, true, std::nullopt, {"typing window"}, 1},
      {"keypad Enter", settings, kEnter, true, std::nullopt, {"settings"}, 1},
      {"Escape", open, kEscape, true, std::nullopt, {}, 1},
      {"Ctrl+, with nothing highlighted", std::nullopt, command(","), true, std::nullopt, {"settings"}, 1},
      {"Ctrl+Q", std::nullopt, command("q"), true, std::nullopt, {"quit"}, 1},
      {"Ctrl+W", about, command("w"), true, std::nullopt, {}, 1},
      {"Ctrl+W with Caps Lock", about, command("w", control_key | alpha_lock), true, std::nullopt, {}, 1},
      {"Ctrl+Shift+Q", open, command("q", control_key | shift_key), false, open, {}, 0},
      {"Super+Q is not the application's", open, command("q", cmd_key), false, open, {}, 0},
      {"Super+, neither", open, command(",", cmd_key), false, open, {}, 0},
      {"Alt+Down", open, key(125, option_key), false, open, {}, 0},
      {"Ctrl+X", open, command("x"), false, open, {}, 0},
      {"a letter", open, key(0, 0, "a"), false, open, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    did.clear();
    // A fresh window, since the previous case's close left it without the keyboard.
    window = FakePanelWindow{};
    // Restarting is safe per case: a second start keeps a single monitor.
    panel->startKeys();
    if (c.before) {
      panel->hover(*c.before);
    } else {
      clearHighlight();
    }

    EXPECT_EQ(keys.press(c.event), c.handled);
    EXPECT_EQ(highlighted(), c.after);
    // Actions run from the main queue, so nothing is recorded until it is drained.
    EXPECT_THAT(did, IsEmpty());  // nothing before the panel is gone
    clock.drain();
    EXPECT_EQ(did, c.did);
    EXPECT_EQ(window.closes, c.closes);
  }
}

TEST_F(MenuBarPanelTest, KeysForAnotherWindowOrBeforeTheWindowIsKnownAreUntouched) {
  panel->hover(open);
  // With the keyboard elsewhere every key passes untouched.
  window.key = false;  // the typing window or the settings window has the keyboard
  for (const KeyEvent& event : {kDown, kReturn, kEscape, command("q"), command(",")}) {
    EXPECT_FALSE(keys.press(event));
  }
  window.key = true;
  // With no window set, keys also pass; the highlight and the record are unchanged.
  panel->setWindow(nullptr);
  EXPECT_FALSE(keys.press(kDown));
  clock.drain();
  EXPECT_THAT(did, IsEmpty());
  EXPECT_EQ(highlighted(), open);
}

TEST_F(MenuBarPanelTest, PerformingBringsTheApplicationForwardExceptToQuit) {
  const std::pair<Item, const char*> cases[] = {
      {permissions, "settings on Permission"}, {open, "typing window"}, {settings, "settings"},
      {about, "settings on About"}, {quit, "quit"}};
  for (const auto& [item, action] : cases) {
    SCOPED_TRACE(action);
    did.clear();
    const int activationsBefore = desktop.selfActivations;
    panel->perform(item);
    clock.drain();
    EXPECT_THAT(did, ElementsAre(action));
    // Every action but quit brings the application forward once.
    EXPECT_EQ(desktop.selfActivations, activationsBefore + (item == quit ? 0 : 1));
    // Performing a row ends key monitoring.
    EXPECT_FALSE(panel->isMonitoringKeys());
  }
}

TEST_F(MenuBarPanelTest, TheLoginRowShowsAFailureUntilALaterSuccess) {
  loginService.refusal = "The login item could not be registered.";
  panel->perform(login);
  EXPECT_EQ(panel->state().value().loginProblem, "The login item could not be registered.");
  // A refused login change leaves the panel open and still taking keys, with the reason on the
  // row.
  EXPECT_EQ(window.closes, 0);
  EXPECT_TRUE(panel->isMonitoringKeys());

  loginService.refusal.reset();
  panel->hover(login);
  EXPECT_TRUE(keys.press(kReturn));
  EXPECT_EQ(panel->state().value().loginProblem, std::nullopt);
  EXPECT_TRUE(loginItem->enabled().value());
  EXPECT_EQ(panel->accessibilityValue(login), "on");
  EXPECT_EQ(window.closes, 0);
  // A successful toggle clears the problem, keeps the panel open and the highlight on the row.
  EXPECT_EQ(highlighted(), login);
}

TEST_F(MenuBarPanelTest, BecomingKeyClearsTheHighlightAndReadsTheSystemsLoginState) {
  panel->hover(about);
  loginService.current = LoginServiceStatus::enabled;  // changed in the system's settings
  // Becoming key drops the highlight and reads the login state again from the system.
  panel->windowDidBecomeKey();
  EXPECT_EQ(highlighted(), std::nullopt);
  EXPECT_TRUE(loginItem->enabled().value());
}

TEST_F(MenuBarPanelTest, LeavingARowClearsOnlyItsOwnHighlight) {
  panel->hover(open);
  panel->unhover(settings);
  EXPECT_EQ(highlighted(), open);
  panel->unhover(open);
  EXPECT_EQ(highlighted(), std::nullopt);
  panel->startKeys();
  panel->startKeys();
  // Starting twice keeps one live monitor.
  EXPECT_EQ(keys.liveCount(), 1u);
}

}  // namespace
}  // namespace tavelin::app
