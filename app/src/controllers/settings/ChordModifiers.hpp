#pragma once

#include <cstdint>

#include <tavelin/config.hpp>

namespace tavelin::app {

// The modifiers that make a chord, ⌃ ⌥ ⇧ ⌘, out of a key event's Carbon mask;
// Caps Lock and every other flag are dropped.
constexpr std::uint32_t chordModifiers(std::uint32_t mask) {
  return mask & (control_key | option_key | shift_key | cmd_key);
}

}  // namespace tavelin::app
