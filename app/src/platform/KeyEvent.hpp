#pragma once

#include <cstdint>
#include <string>

#include <tavelin/config.hpp>

namespace tavelin::app {

// One key press reaching one of our own windows, in the configuration's
// numbering: the platform layer translates its native events into this value,
// so the logic of every window that reads keys is written once and tested with
// plain values.
struct KeyEvent {
  std::uint32_t keyCode = 0;     // the virtual key code of the configuration's chords
  std::uint32_t modifiers = 0;   // the Carbon mask: cmd_key, shift_key, option_key, control_key
  std::string characters;        // the text the press produces, modifiers applied (shift gives capitals)
  std::string charactersIgnoringModifiers;  // the text of the bare key
  bool operator==(const KeyEvent&) const = default;
};

// Key codes the windows react to by position rather than by text.
inline constexpr std::uint32_t kKeyCodeReturn = 36;
inline constexpr std::uint32_t kKeyCodeTab = 48;
inline constexpr std::uint32_t kKeyCodeSpace = 49;
inline constexpr std::uint32_t kKeyCodeDelete = 51;  // the backspace key
inline constexpr std::uint32_t kKeyCodeEscape = 53;
inline constexpr std::uint32_t kKeyCodeKeypadEnter = 76;
inline constexpr std::uint32_t kKeyCodePageUp = 116;
inline constexpr std::uint32_t kKeyCodeForwardDelete = 117;
inline constexpr std::uint32_t kKeyCodePageDown = 121;
inline constexpr std::uint32_t kKeyCodeDown = 125;
inline constexpr std::uint32_t kKeyCodeUp = 126;
// Keys of shortcuts whose text is shown beside a menu item.
inline constexpr std::uint32_t kKeyCodeComma = 43;
inline constexpr std::uint32_t kKeyCodeQ = 12;

// The modifier of the shortcuts inside our own windows (settings, layouts,
// close, quit): Ctrl, as every Linux application has them. The global chords
// keep the modifiers they were stored with.
inline constexpr std::uint32_t kShortcutModifier = control_key;

}  // namespace tavelin::app
