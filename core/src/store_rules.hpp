#pragma once

// The rules a binding or a terminal id must pass before the store saves it.
// Each takes the value by reference, trims what is stored trimmed, and gives
// the first failing rule's refusal.

#include <cstddef>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tavelin/config.hpp>
#include <tavelin/error.hpp>
#include <tavelin/keys.hpp>

namespace tavelin::rules {

std::expected<void, CoreError> check_sequence(KeySequence& sequence, std::span<const KeySequence> existing);

std::expected<void, CoreError> check_global_key(GlobalKey& key, std::span<const GlobalKey> existing,
                                                const Hotkey& activation, const ChordSpelling& spelling);

// At least the smallest typing window, and a number.
std::expected<void, CoreError> check_main_window(const WindowSize& size);

// Trimmed, refused when empty or holding white space, and written in the
// catalogue's letter case when recognised.
std::expected<std::string, CoreError> canonical_bundle_id(std::string_view bundle_id);

// What a problem of settings_problems is about: a member of the file, and
// for the two lists the position of the binding in it.
struct Subject {
  enum class Member { activation_hotkey, main_window, sequences, global_keys };
  Member member;
  std::size_t index;
};

// settings_problems, each told with its subject, in the order of the file.
void each_problem(const Settings& settings, const ChordSpelling& spelling,
                  const std::function<void(Subject, CoreError)>& report);

// Sequences in byte order of their keys, global keys in case-insensitive order
// of their descriptions; both stable.
void sort_bindings(Settings& settings);

}  // namespace tavelin::rules
