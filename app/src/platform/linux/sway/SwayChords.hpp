#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelin::app {

// Chords as sway's bindsym writes them: "Ctrl+Mod1+space". The key code and
// modifiers are the configuration's, mapped like the X11 grabs (⌃ Ctrl,
// ⌥ Mod1, ⇧ Shift, ⌘ Mod4).
struct SwayChords {
  // Nothing for a key code no key is known by.
  static std::optional<std::string> chord(std::uint32_t keyCode, std::uint32_t modifiers);
  // The same chord whatever the spelling: modifiers in one order under one
  // name each, the key by its keysym. Nothing when it is no chord.
  static std::optional<std::string> normalized(std::string_view chord);
  // The chord of a `bindsym` line of sway's configuration already bound to
  // `chord`, if the configuration binds it (bindings of other modes aside).
  static bool configurationBinds(std::string_view configuration, std::string_view chord);
};

}  // namespace tavelin::app
