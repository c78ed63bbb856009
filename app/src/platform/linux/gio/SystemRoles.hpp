#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/gio/DesktopEntries.hpp"

namespace tavelin::app {

// The applications of another system that the configuration names by id (the
// defaults' browser, file manager, mail, text editor, calculator and notes,
// the fallback terminal, and the catalogue's terminals), and how this desktop
// fills each of them. The ids stay as the configuration spells them; only the
// answer to "where is it" changes. Consulted only when no desktop entry has
// the id itself, so a user's own entry with that id always wins.
struct StandIn {
  std::string_view bundleId;
  // Content types whose default handler fills the role, in order of trust.
  std::vector<std::string_view> handlerFor = {};
  // Else the first shown entry with one of these Categories, then Keywords.
  std::vector<std::string_view> categories = {};
  std::vector<std::string_view> keywords = {};
  // The same application under its entry ids here, or an entry running one
  // of these programs.
  std::vector<std::string_view> entryIds = {};
  std::vector<std::string_view> programs = {};
  // The desktop's default terminal emulator, which takes a command after -e.
  bool terminalEmulator = false;
};

const std::vector<StandIn>& standIns();
// The row for `bundleId`, ignoring ASCII case; none for any other id.
const StandIn* standInFor(std::string_view bundleId);

// The terminal programs tried in order for the default terminal: Debian's
// alternative, the freedesktop launcher, then a terminal most desktops have.
// Each takes the command to run after -e.
const std::vector<std::string_view>& defaultTerminalPrograms();

// What the desktop says about its applications and its choices: GIO in the
// application, a script in tests.
class RoleDesktop {
 public:
  virtual ~RoleDesktop() = default;
  // The entry with this id, ignoring ASCII case.
  virtual std::optional<DesktopEntry> entry(std::string_view id) const = 0;
  // The desktop's default application for a content type (mimeapps.list).
  virtual std::optional<DesktopEntry> defaultHandler(std::string_view contentType) const = 0;
  // The first shown entry, by id, listing this category or keyword.
  virtual std::optional<DesktopEntry> withCategory(std::string_view category) const = 0;
  virtual std::optional<DesktopEntry> withKeyword(std::string_view keyword) const = 0;
  // The first entry whose program is `program`: by its real path when
  // `program` is a path, else by the program's file name.
  virtual std::optional<DesktopEntry> runningProgram(std::string_view program) const = 0;
  // The program of that name found through PATH, as found (links kept).
  virtual std::optional<std::string> program(std::string_view name) const = 0;
  // Every shown entry listing this category, sorted by name; none by default.
  virtual std::vector<DesktopEntry> entriesWithCategory(std::string_view /*category*/) const { return {}; }
};

// Where an application named by id lives here.
struct ResolvedApplication {
  std::string url;                    // an entry file, or a terminal program
  std::optional<DesktopEntry> entry;  // the entry it is, when there is one
  bool operator==(const ResolvedApplication&) const = default;
};

// The entry with the id itself; else, for an id of the table, the
// application that fills its role here; else nothing.
std::optional<ResolvedApplication> resolveApplication(std::string_view bundleId, const RoleDesktop& desktop);

// The first of defaultTerminalPrograms() found, as found.
std::optional<std::string> defaultTerminalProgram(const RoleDesktop& desktop);
// That program, with the entry that runs the same program when there is one.
std::optional<ResolvedApplication> defaultTerminal(const RoleDesktop& desktop);

// The terminal emulators this desktop lists (entries of the TerminalEmulator
// category), by the id the configuration knows them by: a catalogue id for
// the entry that stands in for it, else the entry's own id. The entry of the
// default terminal is left out, since the fallback already stands for it.
// In the entries' order, each once.
std::vector<std::string> installedTerminals(const RoleDesktop& desktop);

}  // namespace tavelin::app
