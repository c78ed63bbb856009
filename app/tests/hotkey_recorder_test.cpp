/*
 * Exercises HotkeyRecorder, the field that captures a new chord through fake key monitors, against
 * a real HotkeyController on a fake service and a temporary Core. While recording, the field takes
 * key presses from its monitor and refuses chords lacking Ctrl, Alt or Super, or lacking a
 * non-modifier key. It reports an accepted chord through its recorded callback and then goes idle.
 * A field made with suspendsActivation unregisters the activation chord on start, so that chord
 * can reach the recording. It registers the chord again on every way back to idle, its destruction
 * included.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/HotkeyRecorder.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Chord = std::pair<std::uint32_t, std::uint32_t>;

// Builds a key event from a code and modifiers with fixed text, since these tests vary only the
// chord.
KeyEvent key(std::uint32_t keyCode, std::uint32_t modifiers) { return {keyCode, modifiers, "x", "x"}; }
const KeyEvent kEscape{kKeyCodeEscape, 0, "\x1b", "\x1b"};
constexpr testing::FakeHotkeyService::Chord kOptionSpace{49, option_key};

class HotkeyRecorderTest : public ::testing::Test {
 protected:
  // The controller is started and applied with the core's settings before any field exists, so the
  // activation chord is live under kActivationId when a field starts.
  HotkeyRecorderTest() {
    hotkeys.start([this] { ++activations; });
    hotkeys.apply(core.settings());
  }

  // Each field starts out showing the chord 49 with option_key, the same chord as kOptionSpace,
  // and appends every accepted chord to recorded.
  std::shared_ptr<HotkeyRecorder> makeField(bool suspendsActivation) {
    auto field = HotkeyRecorder::make({.keyMonitors = keys,
                                       .core = core,
                                       .hotkeys = hotkeys,
                                       .suspendsActivation = suspendsActivation,
                                       .recorded = [this](std::uint32_t code, std::uint32_t mods) {
                                         recorded.emplace_back(code, mods);
                                       }});
    field->setChord(49, option_key);
    return field;
  }
  bool activationRegistered() { return hotkeys.isRegistered(HotkeyController::kActivationId); }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors keys;
  testing::FakeHotkeyService service;
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  int activations = 0;
  std::vector<Chord> recorded;
};

TEST_F(HotkeyRecorderTest, RefusedKeysKeepRecordingUntilAChordWithARequiredModifier) {
  auto field = makeField(false);
  EXPECT_EQ(field->hint(), "Must include Ctrl, Alt or Super.");
  EXPECT_EQ(field->buttonTitle(), "Record");
  field->start();
  EXPECT_EQ(field->hint(), "Press the combination. Escape cancels.");
  EXPECT_EQ(field->buttonTitle(), "Cancel");

  struct Refusal {
    const char* name;
    KeyEvent event;
    const char* problem;
  };
  // A refusal keeps the field recording and only changes the hint; nothing reaches recorded, and
  // the shown chord stays until a valid one arrives.
  const Refusal refusals[] = {
      {"⇧A", key(0, shift_key), "That combination needs Ctrl, Alt or Super."},
      {"A", key(0, 0), "That combination needs Ctrl, Alt or Super."},
      {"A with Caps Lock", key(0, alpha_lock), "That combination needs Ctrl, Alt or Super."},
      {"⌥ and the Option key", key(58, option_key), "Press a key alongside the modifiers."},
      {"the Command key alone", key(55, 0), "Press a key alongside the modifiers."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // true means the monitor consumed the press.
    EXPECT_TRUE(keys.press(r.event));
    EXPECT_TRUE(field->isRecording());
    EXPECT_EQ(field->hint(), r.problem);
  }
  EXPECT_THAT(recorded, IsEmpty());
  EXPECT_EQ(field->chordText(), "Alt+Space");

  // Caps Lock is not part of the chord.
  EXPECT_TRUE(keys.press(key(17, control_key | option_key | alpha_lock)));
  EXPECT_THAT(recorded, ElementsAre(Chord{17, control_key | option_key}));
  EXPECT_FALSE(field->isRecording());
  EXPECT_EQ(field->chordText(), "Ctrl+Alt+T");
  EXPECT_EQ(field->hint(), "Must include Ctrl, Alt or Super.");
  // Success ends recording and removes the monitor, so a later press is no longer consumed.
  EXPECT_EQ(keys.liveCount(), 0u);
  EXPECT_FALSE(keys.press(key(0, cmd_key)));  // idle: keys go their usual way
}

TEST_F(HotkeyRecorderTest, TheNextStartClearsTheProblem) {
  auto field = makeField(false);
  field->start();
  (void)keys.press(key(0, shift_key));
  // Stopping keeps the last refusal as the hint; only the next start resets it.
  field->stop();
  EXPECT_EQ(field->hint(), "That combination needs Ctrl, Alt or Super.");
  field->start();
  field->start();  // a second start changes nothing
  EXPECT_EQ(field->hint(), "Press the combination. Escape cancels.");
  // A start while already recording installs no second monitor.
  EXPECT_EQ(keys.liveCount(), 1u);
}

TEST_F(HotkeyRecorderTest, TheActivationChordReachesARecordingFieldThatSuspendsIt) {
  auto field = makeField(true);
  field->start();
  // A suspending field unregisters the activation chord on start, so a press through the service
  // no longer activates, and the same chord is free to be recorded through the monitor.
  EXPECT_FALSE(activationRegistered());
  (void)service.press(kOptionSpace);
  EXPECT_EQ(activations, 0);

  EXPECT_TRUE(keys.press(key(49, option_key)));
  EXPECT_THAT(recorded, ElementsAre(Chord{49, option_key}));
  // Recording the chord brings the activation registration back.
  EXPECT_TRUE(activationRegistered());

  // Stopping an idle field (it leaves the screen) registers nothing anew.
  const auto registration = service.live[0];
  field->stop();
  EXPECT_EQ(service.live[0], registration);
}

TEST_F(HotkeyRecorderTest, EveryWayBackToIdleRegistersTheActivationChordAgain) {
  struct Case {
    const char* name;
    std::function<void(std::shared_ptr<HotkeyRecorder>&)> end;
  };
  // Escape with or without option cancels, as do Cancel and destroying the field. In each case the
  // chord is registered again, the monitor is gone and nothing is recorded.
  const Case cases[] = {
      {"Escape", [&](auto&) { EXPECT_TRUE(keys.press(kEscape)); }},
      {"⌥Escape", [&](auto&) { EXPECT_TRUE(keys.press(key(kKeyCodeEscape, option_key))); }},
      {"Cancel", [](auto& field) { field->stop(); }},
      {"the field going away", [](auto& field) { field.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = makeField(true);
    field->start();
    ASSERT_FALSE(activationRegistered());
    c.end(field);
    EXPECT_TRUE(activationRegistered());
    EXPECT_EQ(keys.liveCount(), 0u);
    // After reset the field is null, so its text is checked only in the other cases.
    if (field) {
      EXPECT_EQ(field->chordText(), "Alt+Space");  // the old value stays
    }
    EXPECT_THAT(recorded, IsEmpty());
  }
  const int before = activations;
  // After all four cases the activation chord works once more through the service.
  EXPECT_EQ(service.press(kOptionSpace), PressHandling::handled);
  EXPECT_EQ(activations, before + 1);
}

TEST_F(HotkeyRecorderTest, AFieldThatDoesNotSuspendLeavesTheChordsAlone) {
  auto field = makeField(false);
  // With suspendsActivation false, start and stop leave the registrations as they were, with the
  // activation one still first.
  const std::size_t registrationsBefore = service.live.size();
  field->start();
  EXPECT_TRUE(activationRegistered());
  field->stop();
  EXPECT_EQ(service.live.size(), registrationsBefore);
  EXPECT_EQ(service.live[0]->id, HotkeyController::kActivationId);
}

}  // namespace
}  // namespace tavelin::app
