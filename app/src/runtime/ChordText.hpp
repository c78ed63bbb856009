#pragma once

#include <cstdint>
#include <string>

#include <tavelin/keys.hpp>

namespace tavelin::app {

// A chord as Linux desktops write their shortcuts: "Alt+Space", "Ctrl+Alt+T",
// "Shift+Super+W". The stored Carbon bits name Ctrl (⌃), Alt (⌥), Shift (⇧)
// and Super (⌘), written in that order and joined with "+"; the key follows
// by the name a desktop's keyboard settings give it: letters in capitals,
// digits and punctuation as they are printed, "Return", "Backspace",
// "Escape", "Insert", "Delete", "Home", "End", "Page Up", "Page Down",
// "Left", "Right", "Up", "Down", "F1" to "F20", "Num Lock" and the keypad's
// keys. A key no name is known for is "Key " and its code. Every chord the
// application shows goes through here; the core's hotkey_display keeps its
// symbols for any other front end.
std::string chordText(std::uint32_t keyCode, std::uint32_t modifiers);

// The same spelling for the core's sentences about chords, so a refusal of
// the store reads like every other text of the application.
inline constexpr ChordSpelling kChordSpelling{.display = chordText, .required_modifiers = "Ctrl, Alt or Super"};

}  // namespace tavelin::app
