/*
 * Tests SettingsWindowController, which builds the settings window once on first show, brings it
 * forward, keeps the chosen tab, watches keys through one monitor while visible and saves resizes
 * through the core's store. The fixture wires a fake desktop that counts self-activations, key
 * monitors that count live monitors and deliver presses, a window factory whose last window the
 * tests drive, and a typing window that counts hides. Tests follow visibility, the selected tab,
 * the live monitor count and the stored window size after shows, closes, key presses and resizes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "controllers/settings/SettingsWindowController.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakeSettingsWindow.hpp"
#include "fakes/FakeTypingWindowPresence.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using Line = testing::LogRecorder::Line;

// Every chord uses key code 7 with the same text in both character fields, so Ctrl+1 and Ctrl+3
// differ only in characters; the controller must tell shortcuts apart by those characters and the
// modifiers.
KeyEvent chord(std::uint32_t modifiers, std::string bare) { return {7, modifiers, bare, bare}; }

class SettingsWindowTest : public ::testing::Test {
 protected:
  std::shared_ptr<SettingsWindowController> makeController() {
    return SettingsWindowController::make({.core = core,
                                           .workspace = desktop,
                                           .keyMonitors = keys,
                                           .windows = windows,
                                           .typingWindow = typingWindow});
  }
  // The window most recently built by the factory.
  testing::FakeSettingsWindow& window() { return *windows.last(); }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::LogRecorder log;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors keys;
  testing::FakeSettingsWindows windows;
  testing::TypingWindowUp typingWindow;
  // A reference into typingWindow, so it tracks hides as they happen.
  int& typingWindowHides = typingWindow.hides;
  // Made when the fixture is constructed, before any test body runs.
  std::shared_ptr<SettingsWindowController> controller = makeController();
};

TEST_F(SettingsWindowTest, TheFirstShowBuildsTheWindowOnceAndBringsItForward) {
  EXPECT_FALSE(controller->isBuilt());
  controller->show();
  controller->show(SettingsTab::about);

  ASSERT_EQ(windows.built.size(), 1u);
  // The title, the default stored size of 600 by 500, and the 520 by 420 minimum.
  EXPECT_EQ(window().layout, (SettingsWindowLayout{"Tavelin Settings", {600, 500}, {520, 420}}));
  // Centered only at the first build, although shown twice.
  EXPECT_EQ(window().centerings, 1);
  EXPECT_TRUE(window().visible && window().key);
  // Each show activates the app and hides the typing window, so both counts are 2.
  EXPECT_EQ(desktop.selfActivations, 2);
  EXPECT_EQ(typingWindowHides, 2);
  EXPECT_EQ(keys.liveCount(), 1u);  // one monitor however often it is shown
}

TEST_F(SettingsWindowTest, AStoredSizeBelowTheMinimumOpensAtTheMinimum) {
  // 400 by 300 is below the minimum on both sides.
  auto small = core.store().set_settings_window({400, 300});
  ASSERT_TRUE(small);
  core.adopt(*small);
  controller->show();
  EXPECT_EQ(window().layout.contentSize, (WindowSize{520, 420}));
}

TEST_F(SettingsWindowTest, AWindowThatCannotBeBuiltIsNotShown) {
  // With refuses set, the factory builds nothing, so no monitor is added and the app is not
  // activated.
  windows.refuses = true;
  controller->show(SettingsTab::general);
  EXPECT_FALSE(controller->isBuilt());
  EXPECT_EQ(keys.liveCount(), 0u);
  EXPECT_EQ(desktop.selfActivations, 0);
}

TEST_F(SettingsWindowTest, TheTabSurvivesClosingAndAShowWithoutATabKeepsIt) {
  controller->show();
  EXPECT_EQ(controller->selectedTab(), SettingsTab::general);
  window().selectTab(SettingsTab::terminal);  // the user picks Terminal
  // Acts like the close button: the window is hidden and its key monitor removed.
  window().performClose();
  EXPECT_FALSE(controller->isVisible());
  EXPECT_EQ(keys.liveCount(), 0u);

  controller->show();
  EXPECT_EQ(controller->selectedTab(), SettingsTab::terminal);
  controller->show(SettingsTab::permissions);
  EXPECT_EQ(controller->selectedTab(), SettingsTab::permissions);
  EXPECT_EQ(windows.built.size(), 1u);
}

TEST_F(SettingsWindowTest, KeyShortcutsWhileTheWindowHasTheKeyboard) {
  struct Case {
    const char* name;
    KeyEvent event;
    bool consumed;
    std::optional<SettingsTab> tab;  // the tab afterwards
  };
  const KeyEvent tab{kKeyCodeTab, control_key, "\t", "\t"};
  const KeyEvent backTab{kKeyCodeTab, control_key | shift_key, "\t", "\t"};
  const KeyEvent pageDown{kKeyCodePageDown, control_key, "", ""};
  const KeyEvent pageUp{kKeyCodePageUp, control_key, "", ""};
  // From the expectations, the tab order is General, Sequences, Global, and so on to About as the
  // sixth. Caps Lock is ignored, while extra modifiers, Super, digits outside 1 to 6 and unrelated
  // letters are not consumed.
  const Case cases[] = {
      {"Ctrl+1 selects General", chord(control_key, "1"), true, SettingsTab::general},
      {"Ctrl+3 selects Global", chord(control_key, "3"), true, SettingsTab::global},
      {"Ctrl+6 selects About", chord(control_key, "6"), true, SettingsTab::about},
      {"Ctrl+3 with Caps Lock", chord(control_key | alpha_lock, "3"), true, SettingsTab::global},
      {"Ctrl+Tab", tab, true, SettingsTab::global},
      {"Ctrl+Shift+Tab", backTab, true, SettingsTab::general},
      {"Ctrl+Page Down", pageDown, true, SettingsTab::global},
      {"Ctrl+Page Up", pageUp, true, SettingsTab::general},
      {"Ctrl+0", chord(control_key, "0"), false, SettingsTab::sequences},
      {"Ctrl+7", chord(control_key, "7"), false, SettingsTab::sequences},
      {"Ctrl+Alt+1", chord(control_key | option_key, "1"), false, SettingsTab::sequences},
      {"Ctrl+Shift+1", chord(control_key | shift_key, "1"), false, SettingsTab::sequences},
      {"Ctrl+Super+1", chord(cmd_key | control_key, "1"), false, SettingsTab::sequences},
      {"Super+1 is the desktop's", chord(cmd_key, "1"), false, SettingsTab::sequences},
      {"Super+W", chord(cmd_key, "w"), false, SettingsTab::sequences},
      {"Alt+Tab", {kKeyCodeTab, option_key, "\t", "\t"}, false, SettingsTab::sequences},
      {"Tab alone moves the focus", {kKeyCodeTab, 0, "\t", "\t"}, false, SettingsTab::sequences},
      {"Shift+Escape", {kKeyCodeEscape, shift_key, "\x1b", "\x1b"}, false, SettingsTab::sequences},
      {"1 alone", chord(0, "1"), false, SettingsTab::sequences},
      {"Ctrl+Q", chord(control_key, "q"), false, SettingsTab::sequences},
      {"Ctrl+X", chord(control_key, "x"), false, SettingsTab::sequences},
  };
  controller->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from Sequences, the second tab, so next gives Global and previous gives
    // General.
    window().selectTab(SettingsTab::sequences);
    EXPECT_EQ(keys.press(c.event), c.consumed);
    EXPECT_EQ(controller->selectedTab(), c.tab);
    EXPECT_TRUE(window().visible);
  }

  // The tabs go round at both ends.
  window().selectTab(SettingsTab::about);
  EXPECT_TRUE(keys.press(tab));
  EXPECT_EQ(controller->selectedTab(), SettingsTab::general);
  EXPECT_TRUE(keys.press(pageUp));
  EXPECT_EQ(controller->selectedTab(), SettingsTab::about);

  // Ctrl+W closes as the close button does, upper case too.
  EXPECT_TRUE(keys.press(chord(control_key, "W")));
  EXPECT_FALSE(window().visible);
  EXPECT_FALSE(controller->isMonitoringKeys());
  EXPECT_EQ(keys.liveCount(), 0u);
}

TEST_F(SettingsWindowTest, EscapeClosesTheWindowButNotASheetInFront) {
  const KeyEvent escape{kKeyCodeEscape, 0, "\x1b", "\x1b"};
  controller->show();
  window().key = false;  // a sheet or an alert has the keyboard: Escape is its
  EXPECT_FALSE(keys.press(escape));
  EXPECT_TRUE(window().visible);

  window().key = true;
  EXPECT_TRUE(keys.press(escape));
  EXPECT_FALSE(window().visible);
  EXPECT_EQ(keys.liveCount(), 0u);
}

TEST_F(SettingsWindowTest, KeysForAnotherWindowPassThrough) {
  controller->show();
  window().key = false;  // the typing window or the panel has the keyboard
  EXPECT_FALSE(keys.press(chord(control_key, "w")));
  EXPECT_FALSE(keys.press(chord(control_key, "3")));
  EXPECT_TRUE(window().visible);
  EXPECT_EQ(controller->selectedTab(), SettingsTab::general);
}

TEST_F(SettingsWindowTest, EveryResizeIsSavedRaisedToTheMinimum) {
  controller->show();
  window().resize({800, 610});
  EXPECT_EQ(core.settings().settings_window, (WindowSize{800, 610}));
  window().resize({400, 300});
  EXPECT_EQ(core.settings().settings_window, (WindowSize{520, 420}));
  EXPECT_EQ(core.store().settings().settings_window, (WindowSize{520, 420}));
}

TEST_F(SettingsWindowTest, ARefusedResizeIsLoggedAndChangesNothing) {
  controller->show();
  // A directory at the temporary file's path makes the write fail; the same change is first asked
  // of the store directly to capture its exact refusal message, and the log is then cleared.
  std::filesystem::create_directory(temp.path.string() + ".tmp");  // the save cannot write its temporary file
  const std::string refusal = core.store().set_settings_window({900, 700}).error().message;
  log.clear();

  window().resize({900, 700});
  // The refused size is not adopted, so the default 600 by 500 remains.
  EXPECT_EQ(core.settings().settings_window, (WindowSize{600, 500}));
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Default, "Config change refused: " + refusal}));
}

TEST(SettingsTabTest, RawValuesOutsideZeroToFiveGiveNoTab) {
  EXPECT_EQ(settingsTab(-1), std::nullopt);
  EXPECT_EQ(settingsTab(6), std::nullopt);
  // rawValue and settingsTab round-trip for all six tabs.
  for (const SettingsTab tab : allSettingsTabs) EXPECT_EQ(settingsTab(rawValue(tab)), tab);
  EXPECT_EQ(settingsTabLabel(SettingsTab::global), "Global");
  EXPECT_EQ(settingsTabLabel(SettingsTab::permissions), "Permission");
}

}  // namespace
}  // namespace tavelin::app
