#include "store_rules.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <tavelin/action.hpp>
#include <tavelin/keys.hpp>
#include <tavelin/resolver.hpp>
#include <tavelin/store.hpp>
#include <tavelin/terminal.hpp>

#include "text.hpp"

namespace tavelin::rules {
namespace {

std::unexpected<CoreError> refuse(CoreError::Kind kind, std::string message) {
  return std::unexpected(CoreError{kind, std::move(message)});
}

std::string trimmed(std::string_view s) { return std::string(text::trim(s)); }

std::expected<void, CoreError> check_payload(const KeyAction& action) {
  if (action_is_runnable(action)) return {};
  return refuse(CoreError::Kind::Invalid, "The " + action_kind(action) + " action has nothing to run.");
}

std::expected<void, CoreError> check_characters(std::string_view keys) {
  for (std::size_t pos = 0; pos < keys.size();) {
    const std::size_t start = pos;
    const bool decoded = text::decode(keys, pos).has_value();
    const std::string_view character = keys.substr(start, pos - start);
    if (!decoded || !accepts_key(character)) {
      // A byte that is not UTF-8 cannot be shown as itself.
      const std::string shown = decoded ? std::string(character) : std::string("\uFFFD");
      return refuse(CoreError::Kind::Invalid, "'" + shown + "' cannot be typed into a sequence.");
    }
  }
  return {};
}

}  // namespace

std::expected<void, CoreError> check_sequence(KeySequence& sequence, std::span<const KeySequence> existing) {
  sequence.keys = trimmed(sequence.keys);
  sequence.description = trimmed(sequence.description);
  if (sequence.keys.empty()) return refuse(CoreError::Kind::Invalid, "A sequence needs at least one key.");
  if (sequence.description.empty()) return refuse(CoreError::Kind::Invalid, "A sequence needs a description.");
  if (auto ok = check_payload(sequence.action); !ok) return ok;
  if (auto ok = check_characters(sequence.keys); !ok) return ok;

  const std::string& keys = sequence.keys;
  for (const KeySequence& other : existing) {
    if (other.id == sequence.id) continue;
    if (other.keys == keys) {
      return refuse(CoreError::Kind::Duplicate, "'" + keys + "' is already " + other.description + ".");
    }
    if (other.keys.starts_with(keys)) {
      return refuse(CoreError::Kind::Duplicate, "'" + keys + "' would fire before '" + other.keys + "' (" +
                                                    other.description + ") could be typed.");
    }
    if (keys.starts_with(other.keys)) {
      return refuse(CoreError::Kind::Duplicate, "'" + other.keys + "' (" + other.description +
                                                    ") would fire before '" + keys + "' could be typed.");
    }
  }
  return {};
}

std::expected<void, CoreError> check_global_key(GlobalKey& key, std::span<const GlobalKey> existing,
                                                const Hotkey& activation, const ChordSpelling& spelling) {
  key.description = trimmed(key.description);
  if (auto ok = check_hotkey(key.key_code, key.modifiers, spelling); !ok) return ok;
  if (key.description.empty()) return refuse(CoreError::Kind::Invalid, "A global key needs a description.");
  if (auto ok = check_payload(key.action); !ok) return ok;

  const std::string chord = spelling.display(key.key_code, key.modifiers);
  for (const GlobalKey& other : existing) {
    if (other.id == key.id) continue;
    if (other.key_code == key.key_code && other.modifiers == key.modifiers) {
      return refuse(CoreError::Kind::Duplicate, chord + " is already " + other.description + ".");
    }
  }
  if (activation.key_code == key.key_code && activation.modifiers == key.modifiers) {
    return refuse(CoreError::Kind::Duplicate, chord + " opens the Tavelin window.");
  }
  return {};
}

std::expected<void, CoreError> check_main_window(const WindowSize& size) {
  const WindowSize minimum = minimum_main_window();
  // Written so that a size that is not a number is refused too.
  if (!(size.width >= minimum.width && size.height >= minimum.height)) {
    return refuse(CoreError::Kind::Invalid, "The main window cannot be smaller than 300×200.");
  }
  return {};
}

std::expected<std::string, CoreError> canonical_bundle_id(std::string_view bundle_id) {
  const std::string id = trimmed(bundle_id);
  if (id.empty()) {
    return refuse(CoreError::Kind::Invalid, "A terminal is found by its desktop entry id, and this one is empty.");
  }
  if (text::contains_white_space(id)) {
    return refuse(CoreError::Kind::Invalid, "\"" + id + "\" is not a desktop entry id — they never contain spaces.");
  }
  if (auto option = recognised_terminal(id)) return option->bundle_id;
  return id;
}

void sort_bindings(Settings& settings) {
  std::ranges::stable_sort(settings.sequences, {}, &KeySequence::keys);

  // Lower-case each description once rather than on every comparison.
  std::vector<std::pair<std::string, GlobalKey>> keyed;
  keyed.reserve(settings.global_keys.size());
  for (GlobalKey& key : settings.global_keys) keyed.emplace_back(text::lowercase(key.description), std::move(key));
  std::ranges::stable_sort(keyed, {}, &std::pair<std::string, GlobalKey>::first);
  settings.global_keys.clear();
  for (auto& entry : keyed) settings.global_keys.push_back(std::move(entry.second));
}

}  // namespace tavelin::rules

namespace tavelin {

std::vector<CoreError> settings_problems(const Settings& settings, const ChordSpelling& spelling) {
  std::vector<CoreError> problems;
  rules::each_problem(settings, spelling, [&](rules::Subject, CoreError problem) { problems.push_back(std::move(problem)); });
  return problems;
}

}  // namespace tavelin

namespace tavelin::rules {

void each_problem(const Settings& settings, const ChordSpelling& spelling,
                  const std::function<void(Subject, CoreError)>& report) {
  Subject subject{Subject::Member::activation_hotkey, 0};
  const auto note = [&](std::expected<void, CoreError> checked) {
    if (!checked) report(subject, std::move(checked.error()));
  };
  // Two bindings with one id are one binding to every change: editing either
  // replaces the first, removing either removes both.
  const auto same_id = [](const std::string& first, const std::string& second, const std::string& id) {
    return CoreError{CoreError::Kind::Duplicate, first + " and " + second + " share the id " + id +
                                                     ": editing or removing one also changes the other."};
  };

  note(check_hotkey(settings.activation_hotkey.key_code, settings.activation_hotkey.modifiers, spelling));
  subject = {Subject::Member::main_window, 0};
  note(check_main_window(settings.main_window));

  // Each binding is checked as if it had been added after the ones above it,
  // so a clash between two is told once. A twin by id is passed over by the
  // store's own comparison, so a clash with it is told as the shared id.
  const std::span<const KeySequence> sequences(settings.sequences);
  // Most files hold no two sequences that clash, and sorting the keys says so
  // at once: then no sequence needs comparing with every other (at 10,000
  // that is 50 million comparisons at every load).
  const bool apart = [&] {
    std::unordered_set<std::string_view> ids;
    std::vector<std::string_view> sorted;
    sorted.reserve(sequences.size());
    for (const KeySequence& sequence : sequences) {
      // Keys as stored, and each id once; anything else takes the full check.
      if (!ids.insert(sequence.id).second || text::trim(sequence.keys) != sequence.keys) return false;
      sorted.push_back(sequence.keys);
    }
    std::ranges::sort(sorted);
    // A key that begins another sorts just before it, or before keys that
    // begin with it too.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      if (sorted[i].starts_with(sorted[i - 1])) return false;
    }
    return true;
  }();
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    subject = {Subject::Member::sequences, i};
    const auto earlier = sequences.first(apart ? 0 : i);
    if (auto twin = std::ranges::find(earlier, sequences[i].id, &KeySequence::id); twin != earlier.end()) {
      report(subject, same_id("'" + twin->keys + "'", "'" + sequences[i].keys + "'", sequences[i].id));
    }
    KeySequence sequence = sequences[i];
    note(check_sequence(sequence, earlier));
  }

  const std::span<const GlobalKey> keys(settings.global_keys);
  const auto named = [&spelling](const GlobalKey& key) {
    return spelling.display(key.key_code, key.modifiers) + " (" + key.description + ")";
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    subject = {Subject::Member::global_keys, i};
    const auto earlier = keys.first(i);
    if (auto twin = std::ranges::find(earlier, keys[i].id, &GlobalKey::id); twin != earlier.end()) {
      report(subject, same_id(named(*twin), named(keys[i]), keys[i].id));
    }
    GlobalKey key = keys[i];
    note(check_global_key(key, earlier, settings.activation_hotkey, spelling));
  }
}

}  // namespace tavelin::rules
