#pragma once

#include "platform/HotkeyService.hpp"

#include <string>

#include <tavelin/config.hpp>

namespace tavelin::app {

// The activation chord could not be had: the user cannot open the typing
// window from the keyboard until another chord is recorded.
struct ActivationProblem {
  enum class Reason {
    taken,      // another program holds it
    noSuchKey,  // this keyboard cannot type it
    refused,    // the desktop or the key rules declined it for another reason
  };
  Hotkey chord;
  Reason reason = Reason::taken;

  // The desktop's refusal of a registration as a reason.
  static Reason fromRefusal(HotkeyRefusal refusal);

  // What is wrong, in one sentence naming the chord.
  std::string what() const;
  // Under the chord field, where a new chord is recorded.
  std::string fieldSentence() const;
  // In the tray's tooltip, which points the user at the settings.
  std::string traySentence() const;

  bool operator==(const ActivationProblem&) const = default;
};

}  // namespace tavelin::app
