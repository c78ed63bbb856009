/*
 * Runs the chord field's recording cycle. start installs a key-down monitor that claims every
 * press and feeds record, which either notes a problem or stores the chord, stops and reports it.
 * State changes go through update. When the field suspends the activation chord, release reapplies
 * the hotkeys from the current settings, on stop and on destruction alike.
 */
#include "controllers/settings/HotkeyRecorder.hpp"

#include <utility>

#include <tavelin/keys.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/ChordModifiers.hpp"
#include "runtime/Core.hpp"
#include "runtime/ChordText.hpp"

namespace tavelin::app {

HotkeyRecorder::HotkeyRecorder(Dependencies dependencies) : deps_(std::move(dependencies)) {}

std::shared_ptr<HotkeyRecorder> HotkeyRecorder::make(Dependencies dependencies) {
  return std::make_shared<HotkeyRecorder>(std::move(dependencies));
}

HotkeyRecorder::~HotkeyRecorder() {
  // Nobody is left to hear a new state; only the chord goes back.
  if (isRecording()) release();
}

void HotkeyRecorder::update(const std::function<void(State&)>& change) {
  State next = state_.value();
  change(next);
  // Publishing only a changed state keeps subscribers from hearing no-op changes, such as setChord
  // with the chord already shown.
  if (next != state_.value()) state_.set(std::move(next));
}

void HotkeyRecorder::setChord(std::optional<std::uint32_t> keyCode, std::optional<std::uint32_t> modifiers) {
  update([&](State& state) {
    state.keyCode = keyCode;
    state.modifiers = modifiers;
  });
}

void HotkeyRecorder::start() {
  if (isRecording()) return;
  update([](State& state) {
    // A problem from the last recording is cleared, while the owner's standing problem is left as
    // it is.
    state.problem.reset();
    state.recording = true;
  });
  if (deps_.suspendsActivation) deps_.hotkeys.suspendActivation();
  // Every key press goes to the field and nowhere else while it records.
  std::weak_ptr<HotkeyRecorder> weak = weak_from_this();
  monitor_ = deps_.keyMonitors.addLocalKeyDownMonitor([weak](const KeyEvent& event) {
    auto self = weak.lock();
    // Once the field is gone the press is returned unclaimed.
    if (!self) return false;
    self->record(event);
    return true;
  });
}

void HotkeyRecorder::stop() {
  // Idle already (a field leaving the screen, say): nothing was suspended.
  if (!isRecording()) return;
  update([](State& state) { state.recording = false; });
  release();
}

void HotkeyRecorder::release() {
  monitor_.reset();
  // Back in service, as the settings now hold it.
  if (deps_.suspendsActivation) deps_.hotkeys.apply(deps_.core.settings());
}

void HotkeyRecorder::record(const KeyEvent& event) {
  if (!isRecording()) return;
  // Escape stops recording and keeps the chord that was shown before.
  if (event.keyCode == kKeyCodeEscape) {
    stop();
    return;
  }
  const std::uint32_t code = event.keyCode;
  const std::uint32_t mods = chordModifiers(event.modifiers);
  // A lone modifier press, such as Ctrl on its own, keeps recording and only shows a hint.
  if (is_modifier_key(code)) {
    update([](State& state) { state.problem = std::string(kModifierOnly); });
    return;
  }
  if (!has_required_modifier(mods)) {
    update([](State& state) { state.problem = std::string(kNeedsModifier); });
    return;
  }
  // A refusal earlier in this recording no longer applies once a chord is in.
  update([&](State& state) {
    state.keyCode = code;
    state.modifiers = mods;
    state.problem.reset();
  });
  stop();
  // The owner hears the chord only after stop, so the monitor is already removed and any suspended
  // activation chord is restored.
  if (deps_.recorded) deps_.recorded(code, mods);
}

void HotkeyRecorder::setStandingProblem(std::optional<std::string> sentence) {
  update([&sentence](State& state) { state.standing = std::move(sentence); });
}

std::string HotkeyRecorder::hint() const {
  const State& state = state_.value();
  if (state.problem) return *state.problem;
  if (state.recording) return std::string(kRecordingHint);
  // A fresh problem comes first, then the recording prompt, then the owner's standing problem,
  // then the idle rule.
  return state.standing ? *state.standing : std::string(kIdleHint);
}

bool HotkeyRecorder::hintIsProblem() const {
  const State& state = state_.value();
  // The standing problem counts only while idle, matching hint, where recording hides it.
  return state.problem || (!state.recording && state.standing);
}

std::string HotkeyRecorder::chordText() const {
  const State& state = state_.value();
  if (!state.keyCode || !state.modifiers) return std::string(kNotSet);
  return app::chordText(*state.keyCode, *state.modifiers);
}

}  // namespace tavelin::app
