#pragma once

#include <cstdint>
#include <string>

namespace tavelin::app {

// What a run kept of a stream that said more than is kept: its end, marked as
// such, and how much came before it.
inline std::string keptOutput(std::string text, std::uint64_t dropped) {
  if (dropped == 0) return text;
  return "\u2026" + text + " (" + std::to_string(dropped) + " earlier bytes dropped)";
}

}  // namespace tavelin::app
