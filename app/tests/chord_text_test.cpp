/*
 * Checks chordText against a table of stored key codes and modifier masks paired with the text a
 * Linux desktop shows, and checks that the configuration's hotkey rule and kChordSpelling name
 * modifiers the same way.
 */
#include <gtest/gtest.h>

#include <tavelin/config.hpp>

#include "runtime/ChordText.hpp"

namespace tavelin::app {
namespace {

// The chords as a Linux desktop writes its shortcuts; the stored codes and
// masks are the configuration's.
TEST(ChordText, WritesChordsTheWayLinuxDesktopsWriteShortcuts) {
  // Modifiers appear in a fixed order, Ctrl, Alt, Shift, Super, whatever order the mask was built
  // in; a code with no name falls back to "Key N", as the last row shows.
  const struct {
    std::uint32_t keyCode, modifiers;
    const char* shown;
  } cases[] = {
      {49, option_key, "Alt+Space"},
      {17, control_key | option_key, "Ctrl+Alt+T"},
      {13, shift_key | cmd_key, "Shift+Super+W"},
      {49, cmd_key, "Super+Space"},
      {0, control_key | option_key | shift_key | cmd_key, "Ctrl+Alt+Shift+Super+A"},
      {96, control_key, "Ctrl+F5"},
      {90, 0, "F20"},
      {123, option_key, "Alt+Left"},
      {124, 0, "Right"},
      {125, 0, "Down"},
      {126, shift_key | control_key, "Ctrl+Shift+Up"},
      {36, cmd_key, "Super+Return"},
      {51, control_key, "Ctrl+Backspace"},
      {117, 0, "Delete"},
      {53, option_key, "Alt+Escape"},
      {114, 0, "Insert"},
      {116, control_key, "Ctrl+Page Up"},
      {121, control_key, "Ctrl+Page Down"},
      {48, control_key, "Ctrl+Tab"},
      {43, control_key, "Ctrl+,"},
      {42, option_key, "Alt+\\"},
      {29, cmd_key, "Super+0"},
      {76, 0, "Numpad Enter"},
      {71, 0, "Num Lock"},
      {0, alpha_lock, "A"},  // Caps Lock is no part of a chord
      {10, cmd_key, "Super+Key 10"},
  };
  for (const auto& c : cases) {
    // Streaming the code and mask into the failure tells which row failed.
    EXPECT_EQ(chordText(c.keyCode, c.modifiers), c.shown) << c.keyCode << " " << c.modifiers;
  }
}

TEST(ChordText, TheChordRuleNamesTheModifiersTheSameWay) {
  // Shift alone does not satisfy the rule, and its message spells the modifiers as the table does.
  EXPECT_EQ(check_hotkey(49, shift_key, kChordSpelling).error().message,
            "A hotkey must include Ctrl, Alt or Super — without one it takes an ordinary keystroke away from every "
            "app.");
  // display gives the same text chordText gives for that row.
  EXPECT_EQ(kChordSpelling.display(17, control_key | option_key), "Ctrl+Alt+T");
}

}  // namespace
}  // namespace tavelin::app
