#include "runtime/ChordText.hpp"

#include <string_view>
#include <utility>

#include <tavelin/config.hpp>

namespace tavelin::app {
namespace {

// The keys whose core label is the name printed on another keyboard; every
// other key keeps its core label (letters, digits, punctuation, F-keys,
// Home, End, Page Up, Page Down, Tab, Space, Return, the keypad).
constexpr std::pair<std::uint32_t, std::string_view> kDesktopNames[] = {
    {51, "Backspace"},  // the key left of the digits' row end, which deletes backwards
    {53, "Escape"},     {114, "Insert"},  // where a PC keyboard has Insert
    {117, "Delete"},                      // the key that deletes forwards
    {71, "Num Lock"},                     // the keypad's first key
    {123, "Left"},      {124, "Right"},  {125, "Down"}, {126, "Up"},
};

constexpr std::pair<std::uint32_t, std::string_view> kModifiers[] = {
    {control_key, "Ctrl"}, {option_key, "Alt"}, {shift_key, "Shift"}, {cmd_key, "Super"}};

}  // namespace

std::string chordText(std::uint32_t keyCode, std::uint32_t modifiers) {
  std::string text;
  for (const auto& [bit, name] : kModifiers) {
    if ((modifiers & bit) != 0) text.append(name).append("+");
  }
  for (const auto& [code, name] : kDesktopNames) {
    if (code == keyCode) return text.append(name);
  }
  if (const auto label = key_label(keyCode)) return text.append(*label);
  return text + "Key " + std::to_string(keyCode);
}

}  // namespace tavelin::app
