#include "platform/linux/gio/SystemRoles.hpp"

#include <algorithm>

#include <tavelin/terminal.hpp>
#include <utility>

namespace tavelin::app {

// Built once, on the first call, as a function-local static. Its string_views point at literals,
// so the rows stay valid for the rest of the run.
const std::vector<StandIn>& standIns() {
  static const std::vector<StandIn> table{
      // The defaults' applications: roles every desktop fills in its own way.
      {.bundleId = "com.apple.Safari",
       .handlerFor = {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"},
       .categories = {"WebBrowser"}},
      {.bundleId = "com.apple.finder", .handlerFor = {"inode/directory"}, .categories = {"FileManager"}},
      {.bundleId = "com.apple.mail", .handlerFor = {"x-scheme-handler/mailto"}, .categories = {"Email"}},
      {.bundleId = "com.apple.TextEdit", .handlerFor = {"text/plain"}, .categories = {"TextEditor"}},
      {.bundleId = "com.apple.calculator", .categories = {"Calculator"}},
      // No registered category names note taking; applications say it in
      // their keywords.
      {.bundleId = "com.apple.Notes", .categories = {"Notes"}, .keywords = {"notes", "note"}},
      // The fallback terminal is whatever terminal this desktop starts.
      {.bundleId = "com.apple.Terminal", .terminalEmulator = true},
      // The catalogue's terminals ship their entries under other names here.
      {.bundleId = "org.alacritty", .entryIds = {"Alacritty", "com.alacritty.Alacritty"}, .programs = {"alacritty"}},
      {.bundleId = "com.mitchellh.ghostty", .entryIds = {"ghostty"}, .programs = {"ghostty"}},
      {.bundleId = "net.kovidgoyal.kitty", .entryIds = {"kitty"}, .programs = {"kitty"}},
      {.bundleId = "com.raphaelamorim.rio", .entryIds = {"rio"}, .programs = {"rio"}},
      {.bundleId = "com.github.wez.wezterm",
       .entryIds = {"org.wezfurlong.wezterm"},
       .programs = {"wezterm", "wezterm-gui"}},
  };
  return table;
}

// A linear search in which the first matching row wins. The pointer points into the static table
// and is never owned by the caller.
const StandIn* standInFor(std::string_view bundleId) {
  const auto& table = standIns();
  const auto found =
      std::ranges::find_if(table, [&](const StandIn& row) { return same_bundle_id(row.bundleId, bundleId); });
  return found == table.end() ? nullptr : &*found;
}

const std::vector<std::string_view>& defaultTerminalPrograms() {
  static const std::vector<std::string_view> programs{"x-terminal-emulator", "xdg-terminal-exec", "xterm"};
  return programs;
}

namespace {

// The path is copied into the url before the entry is moved into the result, so both fields end up
// holding it.
ResolvedApplication resolved(DesktopEntry entry) {
  std::string url = entry.path;
  return {std::move(url), std::move(entry)};
}

// Asks each question in order and returns the first non-empty answer. An empty list gives nullopt
// without ever calling ask.
template <class Ask>
std::optional<DesktopEntry> firstAnswer(const std::vector<std::string_view>& questions, Ask&& ask) {
  for (const std::string_view question : questions) {
    if (auto answer = ask(question)) return answer;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> defaultTerminalProgram(const RoleDesktop& desktop) {
  // The first name found wins. For example, where only xterm is on PATH, the two earlier names
  // return nothing and xterm's path is returned.
  for (const std::string_view name : defaultTerminalPrograms()) {
    if (auto path = desktop.program(name)) return path;
  }
  return std::nullopt;
}

std::optional<ResolvedApplication> defaultTerminal(const RoleDesktop& desktop) {
  auto path = defaultTerminalProgram(desktop);
  if (!path) return std::nullopt;
  std::optional<DesktopEntry> entry = desktop.runningProgram(*path);
  // A program with no entry that runs it still resolves: the url is then the program's path and
  // the entry is empty.
  return ResolvedApplication{std::move(*path), std::move(entry)};
}

std::vector<std::string> installedTerminals(const RoleDesktop& desktop) {
  const auto fallback = defaultTerminal(desktop);
  std::vector<std::pair<std::string, std::string>> knownAs;  // entry id -> catalogue id
  for (const TerminalOption& option : terminal_options()) {
    // The fallback's own row is skipped: it resolves to the default terminal, and mapping that
    // entry to the fallback id would clash with leaving it out below.
    if (same_bundle_id(option.bundle_id, fallback_terminal())) continue;
    if (auto resolved = resolveApplication(option.bundle_id, desktop); resolved && resolved->entry) {
      knownAs.emplace_back(resolved->entry->id, option.bundle_id);
    }
  }
  std::vector<std::string> ids;
  for (const DesktopEntry& entry : desktop.entriesWithCategory("TerminalEmulator")) {
    if (fallback && fallback->entry && same_bundle_id(fallback->entry->id, entry.id)) continue;
    std::string id = entry.id;
    const auto known =
        std::ranges::find_if(knownAs, [&](const auto& pair) { return same_bundle_id(pair.first, entry.id); });
    // For example, if the kitty row resolves to an entry with id kitty, that entry is listed as
    // net.kovidgoyal.kitty.
    if (known != knownAs.end()) id = known->second;
    // Duplicates are checked on the final id, with the same comparison as elsewhere, so two
    // entries that map to one catalogue id appear once, in the order first seen.
    if (std::ranges::none_of(ids, [&](const std::string& listed) { return same_bundle_id(listed, id); })) {
      ids.push_back(std::move(id));
    }
  }
  return ids;
}

std::optional<ResolvedApplication> resolveApplication(std::string_view bundleId, const RoleDesktop& desktop) {
  // An empty id never resolves, even against a desktop that has some matching entry.
  if (bundleId.empty()) return std::nullopt;
  if (auto own = desktop.entry(bundleId)) return resolved(std::move(*own));
  const StandIn* row = standInFor(bundleId);
  if (row == nullptr) return std::nullopt;
  // The terminal is a program rather than an entry: the one this desktop
  // starts for a command, which takes the command after -e.
  if (row->terminalEmulator) return defaultTerminal(desktop);
  // The same application first, then the desktop's choice for the role.
  auto found = firstAnswer(row->entryIds, [&](auto id) { return desktop.entry(id); });
  // Lookups go from the most specific to the least: named entry ids, entries running the programs,
  // default handlers, categories, then keywords. The first list that answers ends the chain.
  if (!found) found = firstAnswer(row->programs, [&](auto name) { return desktop.runningProgram(name); });
  if (!found) found = firstAnswer(row->handlerFor, [&](auto type) { return desktop.defaultHandler(type); });
  if (!found) found = firstAnswer(row->categories, [&](auto category) { return desktop.withCategory(category); });
  if (!found) found = firstAnswer(row->keywords, [&](auto keyword) { return desktop.withKeyword(keyword); });
  if (!found) return std::nullopt;
  return resolved(std::move(*found));
}

}  // namespace tavelin::app
