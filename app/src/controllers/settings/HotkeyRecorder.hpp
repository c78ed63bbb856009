#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/KeyEvent.hpp"
#include "platform/KeyMonitors.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;

// The chord field of the settings: records a chord from the keyboard and
// checks it with the key rules. While it records every key press goes to it
// alone; a field that records the activation chord takes that chord out of
// service meanwhile, so pressing it reaches the field. Main thread only.
class HotkeyRecorder : public std::enable_shared_from_this<HotkeyRecorder> {
 public:
  static constexpr std::string_view kNotSet = "not set";
  static constexpr std::string_view kIdleHint = "Must include Ctrl, Alt or Super.";
  static constexpr std::string_view kRecordingHint = "Press the combination. Escape cancels.";
  static constexpr std::string_view kModifierOnly = "Press a key alongside the modifiers.";
  static constexpr std::string_view kNeedsModifier = "That combination needs Ctrl, Alt or Super.";
  static constexpr std::string_view kRecord = "Record";
  static constexpr std::string_view kCancel = "Cancel";

  struct Dependencies {
    KeyMonitors& keyMonitors;
    Core& core;
    HotkeyController& hotkeys;
    // Whether recording suspends the activation chord.
    bool suspendsActivation = false;
    // A finished, valid chord; the field's owner decides what it means.
    std::function<void(std::uint32_t keyCode, std::uint32_t modifiers)> recorded;
  };

  struct State {
    std::optional<std::uint32_t> keyCode;
    std::optional<std::uint32_t> modifiers;
    bool recording = false;
    std::optional<std::string> problem;
    // What is wrong with the chord in force, from the field's owner; shown
    // while idle until a recorded chord puts it right.
    std::optional<std::string> standing;
    bool operator==(const State&) const = default;
  };

  static std::shared_ptr<HotkeyRecorder> make(Dependencies dependencies);

  // A field dropped while it records gives the activation chord back.
  ~HotkeyRecorder();

  // The chord the field shows, from its owner.
  void setChord(std::optional<std::uint32_t> keyCode, std::optional<std::uint32_t> modifiers);
  void setStandingProblem(std::optional<std::string> sentence);

  // "Record": starts listening; nothing when already recording.
  void start();
  // "Cancel", Escape, a finished chord, or the field leaving the screen.
  void stop();
  // One key press while recording.
  void record(const KeyEvent& event);

  Published<State>& state() { return state_; }
  bool isRecording() const { return state_.value().recording; }
  // The line under the field: the problem, else what to do now.
  std::string hint() const;
  // Whether the hint is a problem, drawn as one.
  bool hintIsProblem() const;
  // The chord as shown, or "not set".
  std::string chordText() const;
  // The button's title: "Record" while idle, "Cancel" while recording.
  std::string_view buttonTitle() const { return isRecording() ? kCancel : kRecord; }

  explicit HotkeyRecorder(Dependencies dependencies);

 private:
  void update(const std::function<void(State&)>& change);
  // Ends listening and gives back what recording suspended.
  void release();

  Dependencies deps_;
  Published<State> state_;
  std::unique_ptr<KeyMonitorToken> monitor_;
};

}  // namespace tavelin::app
