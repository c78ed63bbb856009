/*
 * Converts between the configuration's key codes and sway's bindsym text, and checks whether a
 * sway configuration already binds a chord. chord spells a key code and its modifiers the way sway
 * writes them. normalized reduces any spelling to sorted canonical modifier names plus the number
 * of the lower-case keysym, so two texts for one chord compare equal. configurationBinds
 * normalizes both sides and compares only the chords of bindsym lines outside mode blocks.
 */
#include "platform/linux/sway/SwayChords.hpp"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "platform/linux/x11/KeyTable.hpp"

namespace tavelin::app {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Sway's names for a modifier, one canonical each.
std::optional<std::string> modifierName(std::string_view name) {
  const std::string n = lower(name);
  if (n == "shift") return "Shift";
  if (n == "ctrl" || n == "control") return "Ctrl";
  if (n == "mod1" || n == "alt") return "Mod1";
  if (n == "mod4" || n == "super" || n == "logo") return "Mod4";
  // Lock and the remaining Mod bits keep the spelling they were written with.
  if (n == "mod2" || n == "mod3" || n == "mod5" || n == "lock") return std::string(name);
  return std::nullopt;
}

// Empty pieces are kept: "Ctrl+" splits into "Ctrl" and "", so a trailing '+' leaves an empty last
// part that normalized rejects.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(by, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::optional<std::string> SwayChords::chord(std::uint32_t keyCode, std::uint32_t modifiers) {
  const auto keysym = KeyTable::keysym(keyCode);
  if (!keysym) return std::nullopt;
  char name[64];
  // The call answers the name's length, or -1 when the keysym has no name, and then there is no
  // chord.
  if (xkb_keysym_get_name(*keysym, name, sizeof name) <= 0) return std::nullopt;
  const std::uint16_t mask = KeyTable::xModifiers(modifiers);
  std::string text;
  // The X modifier bits: Shift 1, Control 4, Mod1 8, Mod4 64.
  for (const auto& [bit, word] : std::array{std::pair{4, "Ctrl"}, std::pair{8, "Mod1"}, std::pair{1, "Shift"},
                                            std::pair{64, "Mod4"}}) {
    // Modifiers come out in the order Ctrl, Mod1, Shift, Mod4: Control with Shift on space gives
    // "Ctrl+Shift+space".
    if ((mask & bit) != 0) text += std::string(word) + "+";
  }
  return text + name;
}

std::optional<std::string> SwayChords::normalized(std::string_view chord) {
  const std::vector<std::string_view> parts = split(chord, '+');
  if (parts.empty() || parts.back().empty()) return std::nullopt;
  std::vector<std::string> modifiers;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto name = modifierName(parts[i]);
    if (!name) return std::nullopt;  // a variable ($mod) or something else unread
    modifiers.push_back(std::move(*name));
  }
  // Sorting makes the written order irrelevant: "Shift+Ctrl+a" and "ctrl+shift+A" both become
  // "Ctrl+Shift+97".
  std::ranges::sort(modifiers);
  const std::string key(parts.back());
  // The lookup ignores case, so "A" and "a" both resolve, and the lowering below makes them agree.
  const xkb_keysym_t keysym = xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
  if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
  // Sway binds a letter by its lower-case keysym whatever the case written.
  std::string text;
  for (const std::string& modifier : modifiers) text += modifier + "+";
  return text + std::to_string(xkb_keysym_to_lower(keysym));
}

bool SwayChords::configurationBinds(std::string_view configuration, std::string_view chord) {
  const auto wanted = normalized(chord);
  if (!wanted) return false;
  int depth = 0;  // inside a mode { } block the binding is not the default mode's
  for (std::string_view line : split(configuration, '\n')) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    // A "mode … {" line opens a block and any line starting with "}" closes one, so nested blocks
    // are counted too.
    if (line.starts_with("mode ") && line.ends_with("{")) ++depth;
    if (line.starts_with("}") && depth > 0) --depth;
    if (depth > 0 || !line.starts_with("bindsym ")) continue;
    // After the 8-character "bindsym " prefix, empty words and flags such as --release are
    // skipped; the first other word is the chord, and the line is judged by that word alone.
    for (std::string_view word : split(line.substr(8), ' ')) {
      if (word.empty() || word.starts_with("--")) continue;
      if (normalized(word) == wanted) return true;
      break;
    }
  }
  return false;
}

}  // namespace tavelin::app
