/*
 * Builds the list of terminals offered for choosing, and applies the add, remove and
 * default-terminal changes to the configuration's three terminal members. terminal_list copies
 * those members under a shared lock. It then merges, in this order, the fallback, recognised
 * installed terminals, other installed terminals, added terminals and the chosen one, each kept
 * once by case-insensitive id. Each changer runs its edit inside change and first passes the id
 * through canonical_bundle_id, returning that refusal when the id is empty or holds white space.
 */
#include <tavelin/store.hpp>
#include <tavelin/terminal.hpp>

#include <algorithm>
#include <shared_mutex>

#include "store_rules.hpp"

namespace tavelin {
namespace {

// Ids that differ only in ASCII letter case count as the same entry, so "ORG.Alacritty" is found
// in a list holding "org.alacritty".
bool listed(const std::vector<std::string>& list, std::string_view id) {
  return std::ranges::any_of(list, [&](const std::string& entry) { return same_bundle_id(entry, id); });
}

// The first spelling seen is kept; a later id differing only in case is dropped.
void add_unless_listed(std::vector<std::string>& list, std::string_view id) {
  if (!listed(list, id)) list.emplace_back(id);
}

}  // namespace

std::vector<std::string> Store::terminal_list(const std::vector<std::string>& installed) const {
  // Only the terminal members, not the whole configuration with its sequences.
  struct {
    std::vector<std::string> removed_terminals, added_terminals;
    std::string terminal;
  } s;
  {
    // The lock is held only while copying, so the merging below runs without it.
    std::shared_lock guard(*lock_);
    s = {settings_->removed_terminals, settings_->added_terminals, settings_->terminal};
  }
  std::vector<std::string> list;
  add_unless_listed(list, fallback_terminal());
  for (const TerminalOption& option : terminal_options()) {
    // Catalogue terminals come first in catalogue order, and only if installed and not removed by
    // the user.
    if (listed(installed, option.bundle_id) && !listed(s.removed_terminals, option.bundle_id)) {
      add_unless_listed(list, option.bundle_id);
    }
  }
  for (const std::string& found : installed) {
    if (!recognised_terminal(found) && !listed(s.removed_terminals, found)) add_unless_listed(list, found);
  }
  for (const std::string& added : s.added_terminals) add_unless_listed(list, added);
  // The chosen terminal is appended even when removed or not installed, so the current choice
  // always appears.
  add_unless_listed(list, s.terminal);
  return list;
}

Store::Result Store::add_terminal(std::string_view bundle_id) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    auto id = rules::canonical_bundle_id(bundle_id);
    if (!id) return std::unexpected(id.error());
    // Adding undoes an earlier removal, so a removed recognised terminal comes back.
    std::erase_if(s.removed_terminals, [&](const std::string& entry) { return same_bundle_id(entry, *id); });
    // The fallback already heads every list, so it is never stored in added_terminals.
    if (!same_bundle_id(*id, fallback_terminal())) add_unless_listed(s.added_terminals, *id);
    s.terminal = *id;
    return {};
  });
}

Store::Result Store::remove_terminal(std::string_view bundle_id) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    auto id = rules::canonical_bundle_id(bundle_id);
    if (!id) return std::unexpected(id.error());
    if (same_bundle_id(*id, fallback_terminal())) {
      return std::unexpected(CoreError{CoreError::Kind::Invalid,
                                       "The system's default terminal stays on the list: it is the fallback, "
                                       "where terminal actions go when the terminal you chose is missing."});
    }
    // A terminal on the list only because it was browsed to leaves with its
    // entry in added_terminals; any other one (recognised, or found on this
    // system) is remembered as removed, or the next look at the system would
    // put it straight back.
    const bool browsedTo = listed(s.added_terminals, *id);
    std::erase_if(s.added_terminals, [&](const std::string& entry) { return same_bundle_id(entry, *id); });
    // A browsed-to unrecognised id leaves only added_terminals; a recognised one is recorded as
    // removed too, or the catalogue would list it again once installed.
    if (recognised_terminal(*id) || !browsedTo) add_unless_listed(s.removed_terminals, *id);
    // Removing the chosen terminal makes the fallback the choice.
    if (same_bundle_id(s.terminal, *id)) s.terminal = fallback_terminal();
    return {};
  });
}

Store::Result Store::set_default_terminal(std::string_view bundle_id) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    auto id = rules::canonical_bundle_id(bundle_id);
    if (!id) return std::unexpected(id.error());
    // added and removed lists are left alone; terminal_list appends the chosen id anyway.
    s.terminal = *id;
    return {};
  });
}

}  // namespace tavelin
