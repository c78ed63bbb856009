/*
 * Tests the main typing window's controller against fakes: a desktop that tracks the frontmost
 * application and its activations, key monitors whose press returns whether a key was taken, a
 * keyboard grab, built typing windows, a recorder of action runs, and a temporary core whose store
 * saves a real settings file under a manual clock. The fixture builds one controller while the
 * editor is in front. Each test shows the window by the chord or the menu, feeds keys through the
 * monitor or the held keyboard, and checks visibility, session state, runs, activations, the grab
 * and the log lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tavelin/lib.hpp>

#include "controllers/MainWindowController.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeKeyboardGrab.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakeTypingWindow.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using State = SequenceSession::State;

// The key code matters only for Escape and Delete; text keys are read by
// their characters.
KeyEvent text(std::string characters, std::uint32_t modifiers = 0, std::string bare = {}) {
  // An empty bare string means the key reads the same without modifiers, so callers pass one only
  // when it differs, as Shift+/ typing "?" or a dead key that types nothing over "e".
  if (bare.empty()) bare = characters;
  return {7, modifiers, std::move(characters), std::move(bare)};
}
KeyEvent chord(std::uint32_t modifiers, std::string bare) { return {7, modifiers, bare, bare}; }
KeyEvent escape(std::uint32_t modifiers = 0) { return {kKeyCodeEscape, modifiers, "\x1b", "\x1b"}; }
const KeyEvent kDelete{kKeyCodeDelete, 0, "\x7f", "\x7f"};

class MainWindowTest : public ::testing::Test {
 protected:
  // The controller member is already made when this body runs; building only after the editor is
  // made frontmost is what lets build record the editor as the last other application.
  MainWindowTest() {
    desktop.frontmost = editor;
    controller->build();
  }

  // Each call makes a new controller over the same fakes, so a second build adds a window that
  // window() then returns; showSettings records whether the typing window was still up when the
  // settings were asked for.
  std::shared_ptr<MainWindowController> makeController() {
    return MainWindowController::make({.core = core,
                                       .workspace = desktop,
                                       .main = temp.clock,
                                       .keyMonitors = keys,
                                       .windows = windows,
                                       .run = ran.runner(),
                                       .showSettings = [this](std::optional<SettingsTab> tab) {
                                         settingsOpened.push_back(tab);
                                         windowUpWhenSettingsOpened = window().visible;
                                       },
                                       .screens = &desktop,
                                       .keyboardGrab = &grab});
  }
  void type(std::string_view keysTyped) {
    // Every key must be taken by the window's monitor; a refused key is named in the failure.
    for (const char key : keysTyped) EXPECT_TRUE(keys.press(text(std::string(1, key)))) << key;
  }
  // A refused store change stops the test with its message; an accepted one is handed to the core,
  // which is how the controller hears of it.
  void adopt(Store::Result changed) {
    ASSERT_TRUE(changed) << changed.error().message;
    core.adopt(*changed);
  }
  testing::FakeTypingWindow& window() { return *windows.last(); }
  const State& state() { return controller->session().state(); }
  // The state right after a hide or a fired sequence: nothing typed, every configured sequence
  // still a candidate, waiting, no last field.
  State idle() const { return {"", core.settings().sequences, Status::waiting, std::nullopt}; }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::LogRecorder log;
  testing::FakeDesktop desktop;
  std::shared_ptr<testing::FakeApp> editor = desktop.addApp("Editor", "org.example.Editor");
  testing::FakeKeyMonitors keys;
  testing::FakeKeyboardGrab grab;
  testing::FakeTypingWindows windows;
  testing::RecordedRuns ran;
  std::vector<std::optional<SettingsTab>> settingsOpened;
  bool windowUpWhenSettingsOpened = false;
  // Declared last so that every fake it refers to is already constructed when the member
  // initialisers run in declaration order.
  std::shared_ptr<MainWindowController> controller = makeController();
};

TEST_F(MainWindowTest, BuildMakesTheWindowHiddenAtTheConfiguredSize) {
  EXPECT_EQ(windows.built.size(), 1u);
  EXPECT_FALSE(window().visible);
  EXPECT_EQ(window().contentSize, (WindowSize{600, 400}));
  EXPECT_EQ(window().style, MainWindowController::kWindowStyle);
  EXPECT_EQ(window().session.get(), &controller->session());
  EXPECT_EQ(controller->lastOtherApp(), editor);
  EXPECT_TRUE(log.has(LogLevel::Debug, "Main window built at 600×400."));
  // A second build keeps the first window rather than making another.
  controller->build();
  EXPECT_EQ(windows.built.size(), 1u);
}

TEST_F(MainWindowTest, TheChordShowsTheWindowAndEscapeWithAnyModifiersReturnsTheFocus) {
  // Each of the four rounds returns the focus once, so the editor ends the loop with four
  // activations.
  for (const std::uint32_t modifiers : {0u, shift_key, cmd_key, control_key | option_key}) {
    SCOPED_TRACE(modifiers);
    const int activationsBefore = editor->activations;
    desktop.frontmost = editor;
    controller->toggle();
    EXPECT_TRUE(window().visible && window().key);
    EXPECT_EQ(desktop.frontmost, desktop.self);
    EXPECT_EQ(keys.liveCount(), 1u);
    EXPECT_EQ(controller->session().previousApp(), editor);
    type("w");
    EXPECT_EQ(state().typed, "w");

    EXPECT_TRUE(keys.press(escape(modifiers)));
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(keys.liveCount(), 0u);
    // Each Escape activates the editor exactly once, whatever modifiers are held.
    EXPECT_EQ(editor->activations, activationsBefore + 1);
    EXPECT_EQ(state(), idle());
    EXPECT_EQ(core.resolver().typed(), "");
  }
  EXPECT_TRUE(log.has(LogLevel::Debug, "Frontmost before activation: Editor"));

  // The chord again while the window is up does what Escape does.
  desktop.frontmost = editor;
  controller->toggle();
  controller->toggle();
  EXPECT_FALSE(window().visible);
  // Four activations from the loop plus the one from the second chord.
  EXPECT_EQ(editor->activations, 5);
}

TEST_F(MainWindowTest, WithNothingToReturnToEscapeOnlyHides) {
  struct Case {
    const char* name;
    std::function<void()> before;  // runs before the chord
    std::function<void()> during;  // runs while the window is up
  };
  // Each case leaves nothing to return to: the window's own application, no application, or one
  // that ended while the window was up.
  const Case cases[] = {
      {"Tavelin itself in front", [&] { desktop.frontmost = desktop.self; }, [] {}},
      {"nothing in front", [&] { desktop.frontmost = nullptr; }, [] {}},
      {"the application quit meanwhile", [&] { desktop.frontmost = editor; }, [&] { editor->terminated = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    controller->toggle();
    c.during();
    EXPECT_TRUE(keys.press(escape()));
    EXPECT_FALSE(window().visible);
    // These counts stay zero across all three cases, so neither the editor nor the window's own
    // application is activated.
    EXPECT_EQ(editor->activations, 0);
    EXPECT_EQ(desktop.self->activations, 0);
  }
}

TEST_F(MainWindowTest, TheMenuReturnsToTheLastOtherApplicationAndAimsTheActionAtIt) {
  auto browser = desktop.addApp("Browser");
  // Activating the window's own application afterwards leaves the browser as the last other
  // application.
  desktop.activateApp(browser);
  desktop.activateApp(desktop.self);  // the settings window, say
  EXPECT_EQ(controller->lastOtherApp(), browser);

  controller->showFromMenuBar();
  EXPECT_TRUE(window().visible);
  EXPECT_EQ(controller->session().previousApp(), browser);
  type("w");
  controller->showFromMenuBar();  // already up: the typing goes on
  EXPECT_EQ(state().typed, "w");

  // Runs during the action, so these checks see the order of hiding, refocusing and running.
  ran.onRun = [&] {
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(browser->activations, 1) << "the focus is back before the action runs";
  };
  // After the earlier w, h completes a sequence, which fires at the browser.
  type("h");
  ASSERT_EQ(ran.runs.size(), 1u);
  EXPECT_EQ(ran.runs[0].target, browser);
  EXPECT_EQ(state(), idle());
  EXPECT_EQ(keys.liveCount(), 0u);
}

TEST_F(MainWindowTest, ChordsThatAreNotTheWindowsOwnArePassedOn) {
  // None of these is taken. The fixture's controller is given no quit, so even Ctrl+Q goes
  // through, and neither Alt, control characters, Return, Tab nor a dead key types anything.
  const KeyEvent passed[] = {
      {12, control_key, "\x11", "q"},               // Ctrl+Q quits, although q starts a sequence
      {12, control_key | alpha_lock, "\x11", "Q"},  // and with caps lock on
      chord(control_key, "w"),
      chord(control_key | shift_key, "1"),
      chord(cmd_key, ","),  // Super is the desktop's, not a shortcut of ours
      chord(cmd_key, "2"),
      text("∑", option_key, "w"),
      text("\x17", control_key, "w"),
      text("\r"),
      text("\t"),
      text("", 0, "e"),  // a dead key produces no text
  };
  controller->toggle();
  for (const KeyEvent& event : passed) {
    SCOPED_TRACE(event.charactersIgnoringModifiers);
    EXPECT_FALSE(keys.press(event));
  }
  EXPECT_TRUE(window().visible);
  EXPECT_EQ(state(), idle());
  EXPECT_TRUE(ran.runs.empty());
  // No layout switch happened: Compact is still the stored view type.
  EXPECT_EQ(core.settings().view_type, ViewType::Compact);
}

// Keys taken through the keyboard grab never reach the application's own
// shortcuts: the window quits itself when it is given the means.
TEST_F(MainWindowTest, CtrlQQuitsThroughTheQuitItIsGiven) {
  int quits = 0;
  // A second controller with a quit callback and no screens or keyboard grab.
  auto quitting = MainWindowController::make({.core = core,
                                              .workspace = desktop,
                                              .main = temp.clock,
                                              .keyMonitors = keys,
                                              .windows = windows,
                                              .run = ran.runner(),
                                              .showSettings = {},
                                              .quit = [&quits] { ++quits; }});
  quitting->build();
  quitting->toggle();
  EXPECT_FALSE(keys.press(chord(cmd_key, "q")));  // Super+Q is the desktop's
  EXPECT_FALSE(keys.press(chord(control_key | shift_key, "q")));
  EXPECT_EQ(quits, 0);
  // Only Ctrl+Q is taken and quits, caps lock or not; Super+Q and Ctrl+Shift+Q pass.
  EXPECT_TRUE(keys.press({12, control_key | alpha_lock, "\x11", "Q"}));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(ran.runs.empty());
}

TEST_F(MainWindowTest, ShiftedKeysAreTypedAsTheirShiftedCharacters) {
  // A sequence whose keys are the shifted characters, showing that shifted keys match by their
  // characters, not their bare keys.
  adopt(core.store().upsert_sequence({new_identifier(), "G?", "Search", {KeyAction::Command{"true"}}}));
  controller->toggle();
  EXPECT_TRUE(keys.press(text("G", shift_key, "g")));
  EXPECT_EQ(state().typed, "G");
  EXPECT_TRUE(keys.press(text("?", shift_key, "/")));
  ASSERT_EQ(ran.runs.size(), 1u);
  EXPECT_EQ(ran.runs[0].action, (KeyAction{KeyAction::Command{"true"}}));
}

TEST_F(MainWindowTest, DeleteDuringAMissDropsTheLastKeyAndCancelsTheReset) {
  controller->toggle();
  // No sequence starts with "wx", so the second key is a miss.
  type("wx");
  EXPECT_EQ(state().status, Status::unmatched);
  // Delete comes before the miss resets, and another second (1.3 in all) still leaves the narrowed
  // state, so Delete also cancelled the pending reset.
  temp.clock.advance(0.3);
  EXPECT_TRUE(keys.press(kDelete));
  std::vector<KeySequence> wSequences;
  for (const auto& sequence : core.settings().sequences) {
    if (sequence.keys.starts_with("w")) wSequences.push_back(sequence);
  }
  // Only sequences starting with w remain, in the order the settings list them.
  const State narrowed{"w", wSequences, Status::waiting, std::nullopt};
  EXPECT_EQ(state(), narrowed);
  temp.clock.advance(1);
  EXPECT_EQ(state(), narrowed);
}

TEST_F(MainWindowTest, CtrlCommaOpensTheSettingsWithoutReturningTheFocus) {
  controller->toggle();
  type("w");
  EXPECT_TRUE(keys.press(chord(control_key, ",")));
  // One call and no tab; showSettings saw the window already hidden and the editor was not
  // activated.
  EXPECT_THAT(settingsOpened, ElementsAre(std::nullopt));
  EXPECT_FALSE(windowUpWhenSettingsOpened);
  EXPECT_EQ(editor->activations, 0);
  EXPECT_EQ(keys.liveCount(), 0u);
  EXPECT_EQ(state(), idle());
}

TEST_F(MainWindowTest, CtrlDigitsSwitchTheLayoutOnDiskAndKeepTheTypedText) {
  // The order 2, 3, 1 makes each press a change, ending back at Compact.
  const std::pair<std::string, ViewType> cases[] = {
      {"2", ViewType::Grid}, {"3", ViewType::List}, {"1", ViewType::Compact}};
  // The fresh defaults are in build order until the first save sorts them,
  // and a new order is a new list for the resolver.
  adopt(core.store().set_view_type(ViewType::Compact));
  controller->toggle();
  type("w");
  for (const auto& [digit, viewType] : cases) {
    SCOPED_TRACE(digit);
    EXPECT_TRUE(keys.press(chord(control_key, digit)));
    EXPECT_EQ(core.settings().view_type, viewType);
    // The change is saved to the settings file, not just held in memory.
    EXPECT_THAT(tavelin::testing::read_file(temp.path),
                HasSubstr("\"view_type\": \"" + std::string(view_type_name(viewType)) + "\""));
    EXPECT_TRUE(window().visible);
    EXPECT_EQ(state().typed, "w");
    EXPECT_EQ(state().status, Status::waiting);
  }
  // The view's layout switch takes the same road.
  window().events.chooseViewType(ViewType::List);
  EXPECT_EQ(core.settings().view_type, ViewType::List);
  EXPECT_EQ(state().typed, "w");
}

TEST_F(MainWindowTest, ARefusedLayoutChangeIsLoggedAndChangesNothing) {
  std::filesystem::create_directory(temp.path.string() + ".tmp");  // the save cannot write its temporary file
  // A direct call with the same obstacle gives the exact refusal text that the controller is
  // expected to log.
  const std::string refusal = core.store().set_view_type(ViewType::Grid).error().message;
  controller->toggle();
  type("w");
  // Cleared so that the refusal is the only line recorded.
  log.clear();

  EXPECT_TRUE(keys.press(chord(control_key, "2")));
  EXPECT_EQ(core.settings().view_type, ViewType::Compact);
  EXPECT_THAT(log.lines(), ElementsAre(testing::LogRecorder::Line{LogLevel::Default,
                                                                  "Config change refused: " + refusal}));
  EXPECT_TRUE(window().visible);
  EXPECT_EQ(state().typed, "w");
}

TEST_F(MainWindowTest, ANewSizeFromTheSettingsResizesAtOnceAndRecentresAVisibleWindow) {
  // The centring count from build is the baseline: a new size while hidden resizes without
  // re-centring.
  const int centredAtBuild = window().centerings;
  adopt(core.store().set_main_window({700.5, 450}));
  EXPECT_EQ(window().contentSize, (WindowSize{700.5, 450}));
  EXPECT_EQ(window().centerings, centredAtBuild);

  controller->toggle();
  const int centredAtShow = window().centerings;
  adopt(core.store().set_main_window({800, 600}));
  EXPECT_EQ(window().contentSize, (WindowSize{800, 600}));
  // While visible the same kind of change re-centres exactly once.
  EXPECT_EQ(window().centerings, centredAtShow + 1);
  adopt(core.store().set_view_type(ViewType::Grid));  // not a size: nothing moves
  EXPECT_EQ(window().centerings, centredAtShow + 1);

  // A window built at a fractional size logs whole numbers.
  adopt(core.store().set_main_window({640.9, 480.5}));
  // Built at 640.9×480.5, the log reads 640×480, so the fraction is dropped, not rounded.
  makeController()->build();
  EXPECT_TRUE(log.has(LogLevel::Debug, "Main window built at 640×480."));
}

TEST_F(MainWindowTest, AHandEditedSizeIsDrawnBetweenTheViewsMinimumAndTheScreen) {
  // One screen whose visible frame is 1440×875.
  desktop.screenList = {{.frame = {{0, 0}, {1440, 900}}, .visibleFrame = {{0, 0}, {1440, 875}}}};
  struct Case {
    WindowSize inFile;
    WindowSize drawn;
  };
  testing::FakeTypingWindow& shown = window();
  // Width is drawn between 360 and 1440, height between 240 and 875: 1×1 becomes 360×240, 5000×500
  // becomes 1440×500, 800×1e9 becomes 800×875, and -20×600 becomes 360×600.
  for (const Case& c : {Case{{1, 1}, {360, 240}}, Case{{300, 200}, {360, 240}}, Case{{5000, 500}, {1440, 500}},
                        Case{{800, 1e9}, {800, 875}}, Case{{-20, 600}, {360, 600}}}) {
    Settings edited = core.settings();
    edited.main_window = c.inFile;
    // Writing the file and reloading stands for an edit made by hand outside the settings window.
    tavelin::testing::write_file(temp.path, settings_to_json(edited));
    adopt(core.store().reload());
    // The window already built is resized to the drawn size, and a freshly built one starts at it.
    EXPECT_EQ(shown.contentSize, c.drawn) << c.inFile.width << "×" << c.inFile.height;
    auto another = makeController();
    another->build();
    EXPECT_EQ(window().contentSize, c.drawn) << "built at " << c.inFile.width << "×" << c.inFile.height;
  }
  EXPECT_EQ(core.settings().main_window, (WindowSize{-20, 600}));  // the file's value stays as written
}

TEST_F(MainWindowTest, LosingKeyStatusHidesWithoutActivatingAnything) {
  controller->toggle();
  type("w");
  testing::FakeTypingWindow other;
  // A resign from a window that is not this controller's leaves the typing window up.
  controller->windowDidResignKey(other);  // not ours
  EXPECT_TRUE(window().visible);

  window().resignKey();
  EXPECT_FALSE(window().visible);
  EXPECT_EQ(editor->activations, 0);
  EXPECT_EQ(keys.liveCount(), 0u);
  EXPECT_EQ(state(), idle());
}

// Keys typed between the chord and the window showing reach the held
// keyboard, not the window's monitor.
TEST_F(MainWindowTest, ASequenceTypedAheadWaitsForTheWindowAndFiresAsIfTypedIntoIt) {
  controller->toggle();
  // The chord takes the keyboard before the window is on screen, so early keys are held, not lost.
  ASSERT_TRUE(grab.held());
  for (const char key : std::string("whx")) EXPECT_TRUE(grab.type(text(std::string(1, key))));
  EXPECT_EQ(state(), idle()) << "nothing is typed before the window is on screen";
  EXPECT_TRUE(ran.runs.empty());

  ran.onRun = [&] {
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(editor->activations, 1) << "the focus is back before the action runs";
    EXPECT_FALSE(grab.held()) << "the keyboard is back too";
  };
  // The report of the window on screen replays w and h, which fire; the grab is released once and
  // the trailing x is dropped.
  window().shown();
  ASSERT_EQ(ran.runs.size(), 1u);
  EXPECT_EQ(ran.runs[0].target, editor);
  // The x typed after the sequence fired belongs to no window any more.
  EXPECT_EQ(state(), idle());
  EXPECT_EQ(grab.releases, 1);
  EXPECT_EQ(keys.liveCount(), 0u);
}

TEST_F(MainWindowTest, EscapeTypedAheadHidesAndReturnsTheFocus) {
  controller->toggle();
  grab.type(text("w"));
  grab.type(escape());
  grab.type(text("h"));
  // The replay stops at the Escape: the window hides, the editor gets the focus and the h after it
  // is not typed.
  window().shown();
  EXPECT_FALSE(window().visible);
  EXPECT_EQ(editor->activations, 1);
  EXPECT_TRUE(ran.runs.empty());
  EXPECT_FALSE(grab.held());
  EXPECT_EQ(state(), idle());
}

TEST_F(MainWindowTest, KeysTypedAheadComeBeforeTheFirstKeyTheWindowReceives) {
  // The window can take the focus before its expose is reported.
  controller->toggle();
  // The held w is replayed ahead of the h the window's monitor receives, so together they fire
  // wh's action, MoveLeft.
  grab.type(text("w"));
  EXPECT_TRUE(keys.press(text("h")));
  ASSERT_EQ(ran.runs.size(), 1u) << "typed as wh, not hw";
  EXPECT_EQ(ran.runs[0].action, (KeyAction{KeyAction::Window{WindowAction::MoveLeft}}));

  // On screen but without the focus yet: the held keyboard's keys go on at once.
  controller->toggle();
  window().shown();
  grab.type(text("w"));
  EXPECT_EQ(state().typed, "w");
  // The held keys were replayed at the first report; a second replays nothing more.
  window().shown();  // a second report changes nothing
  EXPECT_EQ(state().typed, "w");
}

TEST_F(MainWindowTest, TheKeyboardGoesBackOnEveryWayDown) {
  // Each way the window can go down must release the keyboard it took.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Escape", [&] { keys.press(escape()); }},
      {"the chord again", [&] { controller->toggle(); }},
      {"a fired sequence", [&] { type("wh"); }},
      {"another window taking the keys", [&] { window().resignKey(); }},
      {"the settings", [&] { keys.press(chord(control_key, ",")); }},
  };
  for (const auto& [name, down] : ways) {
    SCOPED_TRACE(name);
    controller->toggle();
    EXPECT_TRUE(grab.held());
    down();
    EXPECT_FALSE(window().visible);
    EXPECT_FALSE(grab.held());
    EXPECT_FALSE(grab.type(text("w"))) << "the next key goes to the application in front";
  }
  // Every grab over all five ways was matched by one release.
  EXPECT_EQ(grab.grabs, grab.releases);

  controller->showFromMenuBar();
  EXPECT_TRUE(grab.held());
  // Dropping the fixture's controller releases a keyboard it still holds.
  controller.reset();  // shut-down
  EXPECT_FALSE(grab.held());
}

TEST_F(MainWindowTest, AKeyboardThatCannotBeHadIsLoggedAndTheWindowWorksWithout) {
  // The grab fails with this reason; the failure is logged at Default, the window still shows and
  // works, and nothing is released because nothing was held.
  grab.refusal = "Another application holds the keyboard.";
  controller->toggle();
  EXPECT_TRUE(log.has(LogLevel::Default, "Keys typed before the typing window shows may reach the application in "
                                         "front · Another application holds the keyboard."));
  EXPECT_TRUE(window().visible);
  type("wh");
  EXPECT_EQ(ran.runs.size(), 1u);
  EXPECT_EQ(grab.releases, 0);
}

}  // namespace
}  // namespace tavelin::app
