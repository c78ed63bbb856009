/*
 * Maps a hot key refusal onto a reason, and words that reason as a sentence naming the chord. The
 * shared sentence from what gets a different ending for the chord field and for the tray.
 */
#include "controllers/ActivationProblem.hpp"

#include "platform/HotkeyService.hpp"
#include "runtime/ChordText.hpp"

namespace tavelin::app {

ActivationProblem::Reason ActivationProblem::fromRefusal(HotkeyRefusal refusal) {
  switch (refusal) {
    case HotkeyRefusal::taken: return Reason::taken;
    case HotkeyRefusal::noSuchKey: return Reason::noSuchKey;
    case HotkeyRefusal::failed: return Reason::refused;
  }
  // Reached only for a value outside the listed enumerators, which falls back to the generic
  // refusal.
  return Reason::refused;
}

std::string ActivationProblem::what() const {
  const std::string name = chordText(chord.key_code, chord.modifiers);
  switch (reason) {
    case Reason::taken: return name + " is taken by another program.";
    case Reason::noSuchKey: return "This keyboard has no key for " + name + ".";
    case Reason::refused: return name + " cannot be used to open Tavelin.";
  }
  // Same fallback as in fromRefusal, with the generic sentence.
  return name + " cannot be used to open Tavelin.";
}

std::string ActivationProblem::fieldSentence() const { return what() + " Record another chord."; }

std::string ActivationProblem::traySentence() const {
  return what() + " Record another chord in the settings to open Tavelin from the keyboard.";
}

}  // namespace tavelin::app
