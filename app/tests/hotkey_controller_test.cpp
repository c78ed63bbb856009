/*
 * Drives HotkeyController against fake hotkey, desktop and log services, and checks what it
 * registers, what it reports and what it runs. Each apply(settings) rebuilds the registrations
 * from scratch: the activation chord under id 1 and each global key under 100 plus its index.
 * Chords the service refuses, or that the chord rule forbids, become sentences in conflicts() or
 * activationProblem() and lines in the log. Presses come back through the fake service to the
 * controller. It either calls the activation callback given to start, or hands the global key's
 * action and the frontmost application to the runner given at construction.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controllers/HotkeyController.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/LogRecorder.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using Line = testing::LogRecorder::Line;

// Every key made here carries the same window action, MoveLeft, and its description in both the
// first and fourth fields, so the tests tell keys apart only by chord and description.
GlobalKey key(std::string description, std::uint32_t keyCode, std::uint32_t modifiers) {
  return {description, keyCode, modifiers, description, {KeyAction::Window{WindowAction::MoveLeft}}};
}

class HotkeyControllerTest : public ::testing::Test {
 protected:
  // The controller is started before any apply, so every test begins with the handler installed;
  // the activation hotkey is set to its default afterwards, in the settings that tests later
  // apply.
  HotkeyControllerTest() {
    controller.start([this] { ++activations; });
    settings.activation_hotkey = default_hotkey();
  }

  testing::FakeHotkeyService service;
  testing::FakeDesktop desktop;
  testing::LogRecorder log;
  std::vector<std::pair<KeyAction, RunningApplicationRef>> ran;
  // The action runner only records what would run and on which application; the completion is
  // dropped, so no test sees an action finish.
  HotkeyController controller{service, desktop, [this](const KeyAction& action, RunningApplicationRef target,
                                                               ActionCompletion) {
                                ran.emplace_back(action, std::move(target));
                              }};
  // Counts the calls of the activation callback passed to start.
  int activations = 0;
  Settings settings;
};

TEST_F(HotkeyControllerTest, WithoutGlobalKeysOnlyTheActivationChordIsRegistered) {
  controller.apply(settings);
  // With no global keys, only id 1, the activation chord, is live.
  EXPECT_THAT(service.liveIds(), ElementsAre(1u));
  EXPECT_EQ(service.live[0]->signature, 0x54564C4Eu);  // "TVLN"
  EXPECT_TRUE(controller.conflicts().value().empty());
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Info, "hotkeys 1/1 registered"}));
  // Pressing the default activation chord goes through the fake service into the controller and
  // reaches the callback exactly once.
  EXPECT_EQ(service.press({49, 2048}), PressHandling::handled);
  EXPECT_EQ(activations, 1);
}

TEST_F(HotkeyControllerTest, AChordHeldElsewhereBecomesAConflictAndTheRestRegister) {
  // Three keys, so four chords in all with the activation one; only the middle key's chord is held
  // by another program.
  settings.global_keys = {key("One", 0, cmd_key), key("Two", 17, control_key | option_key), key("Three", 2, cmd_key)};
  service.takenElsewhere = {{17, control_key | option_key}};
  controller.apply(settings);
  controller.apply(settings);  // applying again rebuilds, never duplicates

  // Ids are 1 for activation and 100 plus the index for each global key, so the blocked second key
  // leaves a gap at 101.
  EXPECT_THAT(service.liveIds(), ElementsAre(1u, 100u, 102u));
  const std::string sentence = "Ctrl+Alt+T (Two) is taken by another program.";
  EXPECT_THAT(controller.conflicts().value(), ElementsAre(sentence));
  // The count line comes before the blocked lines: 3 of the 4 chords registered, then one warning
  // for each conflict.
  EXPECT_EQ(log.lines().back(), (Line{LogLevel::Default, "blocked · " + sentence}));
  EXPECT_EQ(log.lines()[log.lines().size() - 2], (Line{LogLevel::Info, "hotkeys 3/4 registered"}));

  // Now only the activation chord is taken. The list is rebuilt rather than added to, so Two's
  // conflict is gone, and the new sentence has no description in parentheses.
  service.takenElsewhere = {{49, 2048}};
  controller.apply(settings);
  EXPECT_THAT(controller.conflicts().value(),
              ElementsAre("Alt+Space is taken by another program."));
}

// A key code no key has is no one else's chord: the sentence says so.
TEST_F(HotkeyControllerTest, AKeyThisKeyboardLacksIsNotCalledTaken) {
  // The largest 32-bit key code, which the fake reports as absent from the keyboard; the sentence
  // then names the key by its number.
  settings.activation_hotkey = {4294967295u, option_key};
  service.notOnKeyboard = {{4294967295u, option_key}};
  controller.apply(settings);
  EXPECT_THAT(controller.conflicts().value(),
              ElementsAre("Alt+Key 4294967295 could not be registered — this keyboard has no such key."));
}

TEST_F(HotkeyControllerTest, AChordBreakingTheChordRuleIsNeverHandedToTheSystem) {
  // Only a hand edit can bring these: ⇧A alone, and ⌥ with the Option key.
  settings.activation_hotkey = {0, shift_key};
  settings.global_keys = {key("Bare", 1, shift_key), key("Fine", 0, cmd_key), key("Modifier", 58, option_key)};
  controller.apply(settings);

  // Only Fine, at index 1, reaches the service. Three chords are refused before registering: the
  // shift-only activation chord, the shift-only key, and the chord whose key is itself a modifier.
  // Each gets a sentence naming the rule it broke, with the activation one first.
  EXPECT_THAT(service.liveIds(), ElementsAre(101u));
  const std::string rule = "A hotkey must include Ctrl, Alt or Super — without one it takes an ordinary keystroke away from "
                           "every app.";
  const std::vector<std::string> sentences{"Shift+A could not be registered. " + rule,
                                           "Shift+S (Bare) could not be registered. " + rule,
                                           "Alt+Key 58 (Modifier) could not be registered. Press a key alongside the "
                                           "modifiers."};
  EXPECT_EQ(controller.conflicts().value(), sentences);
  std::vector<Line> expected{{LogLevel::Info, "hotkeys 1/4 registered"}};
  for (const auto& sentence : sentences) expected.push_back({LogLevel::Default, "blocked · " + sentence});
  EXPECT_EQ(log.lines(), expected);
}

// Why the activation chord could not be had is kept apart from the global
// keys' conflicts, from one apply to the next, and a suspension for a
// recording does not clear it.
TEST_F(HotkeyControllerTest, TheActivationChordsProblemLastsUntilAChordIsRegistered) {
  // Each case holds a way to make the service refuse, the chord to apply, and the sentence the
  // recording field should show.
  struct Case {
    const char* what;
    std::function<void()> refuse;
    Hotkey chord;
    std::string sentence;
  };
  const Hotkey altSpace{49, option_key};
  const std::vector<Case> cases{
      {"taken", [&] { service.takenElsewhere.insert({49, option_key}); }, altSpace,
       "Alt+Space is taken by another program. Record another chord."},
      {"no such key", [&] { service.notOnKeyboard.insert({49, option_key}); }, altSpace,
       "This keyboard has no key for Alt+Space. Record another chord."},
      {"the key rules", [] {}, {0, shift_key}, "Shift+A cannot be used to open Tavelin. Record another chord."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake keeps its refusals between iterations, so both sets are emptied before each case
    // sets up its own.
    service.takenElsewhere.clear();
    service.notOnKeyboard.clear();
    // A global key that is also taken keeps one conflict alive, showing that the activation
    // problem is held apart from that list.
    settings.global_keys = {key("Taken too", 17, control_key | option_key)};
    service.takenElsewhere.insert({17, control_key | option_key});
    c.refuse();
    settings.activation_hotkey = c.chord;
    controller.apply(settings);
    const auto problem = controller.activationProblem().value();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->chord, c.chord);
    EXPECT_EQ(problem->fieldSentence(), c.sentence);
    // Suspending for a recording unregisters the chord but must keep the problem visible.
    controller.suspendActivation();
    EXPECT_TRUE(controller.activationProblem().value());

    // An accepted activation chord clears the problem on the next apply.
    settings.activation_hotkey = {49, control_key};  // a chord that works
    controller.apply(settings);
    EXPECT_FALSE(controller.activationProblem().value());
    EXPECT_EQ(controller.conflicts().value().size(), 1u);  // the global key's is still there
  }
}

TEST_F(HotkeyControllerTest, AGlobalKeyRunsItsActionOnTheApplicationInFront) {
  settings.global_keys = {key("Left", 4, control_key | option_key)};
  controller.apply(settings);
  // The frontmost application is set after apply, so the target is looked up when the key is
  // pressed.
  auto front = desktop.addApp("Editor");
  desktop.frontmost = front;
  // Drops the registration count line, so only the press's own line is compared.
  log.clear();

  EXPECT_EQ(service.press({4, control_key | option_key}), PressHandling::handled);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].first, (KeyAction{KeyAction::Window{WindowAction::MoveLeft}}));
  EXPECT_EQ(ran[0].second, front);
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Info, "global Ctrl+Alt+H · Left"}));
}

TEST_F(HotkeyControllerTest, SuspendingTheActivationChordLeavesTheGlobalKeys) {
  settings.global_keys = {key("One", 0, cmd_key)};
  controller.apply(settings);
  controller.suspendActivation();
  // Only the activation registration goes; the global key's stays live.
  EXPECT_THAT(service.liveIds(), ElementsAre(100u));
  // While suspended, fire(1) answers false and never reaches the callback, yet fire(100) still
  // runs.
  EXPECT_FALSE(controller.fire(1));
  EXPECT_EQ(activations, 0);
  EXPECT_TRUE(controller.fire(100));
  controller.suspendActivation();  // nothing left to suspend
  // apply brings the activation chord back alongside the global key.
  controller.apply(settings);
  EXPECT_THAT(service.liveIds(), ElementsAre(1u, 100u));
}

TEST_F(HotkeyControllerTest, TheHandlerAnswersWhetherThePressWasOurs) {
  controller.apply(settings);
  // A press is handled only when it was read, carries kSignature and names a live registration; id
  // 100 fails because no global keys are set in this test.
  EXPECT_EQ(controller.handle({true, HotkeyController::kSignature, 1}), PressHandling::handled);
  EXPECT_EQ(controller.handle({true, HotkeyController::kSignature, 100}), PressHandling::notHandled);
  EXPECT_EQ(controller.handle({false, 0, 1}), PressHandling::notHandled);  // the press could not be read
  // After unregisterAll even the activation id is no longer handled, and activations stays at the
  // one handled press.
  controller.unregisterAll();
  EXPECT_TRUE(service.live.empty());
  EXPECT_EQ(controller.handle({true, HotkeyController::kSignature, 1}), PressHandling::notHandled);
  EXPECT_EQ(activations, 1);
}

// No fixture here, so the first start can be watched meeting an install refusal.
TEST(HotkeyControllerStart, AHandlerThatCannotBeInstalledIsLoggedOnce) {
  testing::FakeHotkeyService service;
  testing::FakeDesktop desktop;
  testing::LogRecorder log;
  service.installRefusal = HotkeyRefusal::failed;
  HotkeyController controller(service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {});
  controller.start([] {});
  // The refusal becomes a single error line.
  EXPECT_THAT(log.lines(),
              ElementsAre(Line{LogLevel::Error, "blocked · could not install the hotkey handler (refused)"}));

  service.installRefusal.reset();
  controller.start([] {});
  controller.start([] {});  // installed once, whatever the number of starts
  // Two install attempts in all: the refused one and the first start after it.
  EXPECT_EQ(service.installs, 2);
}

}  // namespace
}  // namespace tavelin::app
