#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <tavelin/error.hpp>

namespace tavelin {

// The label of one key code ("Space", "A", "F5"), or nothing when the key has
// no name.
std::optional<std::string_view> key_label(std::uint32_t key_code);

// The only way a chord becomes text: modifier symbols in the order ⌃ ⌥ ⇧ ⌘,
// then the key's label or "Key " + its code.
std::string hotkey_display(std::uint32_t key_code, std::uint32_t modifiers);

// True for key codes 55 to 62: a capture still in progress, not a chord.
bool is_modifier_key(std::uint32_t key_code);

// True when the mask carries ⌘, ⌥ or ⌃.
bool has_required_modifier(std::uint32_t modifiers);

// How chords are written in the sentences of the core: a front end on a
// desktop that spells chords its own way ("Ctrl+Alt+T") gives its own, so a
// refusal never mixes two spellings. Plain values, copied freely.
struct ChordSpelling {
  std::string (*display)(std::uint32_t key_code, std::uint32_t modifiers) = hotkey_display;
  // The modifiers a chord must carry, as the chord rule names them.
  std::string_view required_modifiers = "⌘, ⌥ or ⌃";
};

// The chord rule every stored chord passes.
std::expected<void, CoreError> check_hotkey(std::uint32_t key_code, std::uint32_t modifiers,
                                            const ChordSpelling& spelling = {});

}  // namespace tavelin
