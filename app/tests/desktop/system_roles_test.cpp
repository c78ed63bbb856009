// Which application of this desktop stands for an id of another system,
// against a scripted desktop.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <tavelin/terminal.hpp>

#include "platform/linux/gio/SystemRoles.hpp"

namespace tavelin::app::testing {
namespace {

// A RoleDesktop answered from maps the test fills, so each lookup that resolveApplication makes
// can be switched on one at a time: entries are kept in install order, while categories, keywords
// and programs are keyed by entry id.
class ScriptedDesktop final : public RoleDesktop {
 public:
  // An installed entry, with what it lists and the program it runs.
  void install(const std::string& id, std::vector<std::string> categories = {},
               std::vector<std::string> keywords = {}, const std::string& program = "") {
    // Every entry's path is "/apps/" + id + ".desktop" (install("a-chosen") gives
    // "/apps/a-chosen.desktop"), which resolvedId expects back as the url; the maps are filled for
    // every id, so programs_.at below finds each installed entry.
    entries_.push_back({id, "/apps/" + id + ".desktop", id, std::nullopt});
    categories_[id] = std::move(categories);
    keywords_[id] = std::move(keywords);
    programs_[id] = program;
  }
  std::map<std::string, std::string> defaults;  // content type -> entry id
  std::map<std::string, std::string> onPath;    // program name -> path

  // The first installed entry that same_bundle_id matches wins; the tests rely on it ignoring
  // case, as "com.apple.safari" finds "com.apple.Safari".
  std::optional<DesktopEntry> entry(std::string_view id) const override {
    for (const DesktopEntry& e : entries_) {
      if (same_bundle_id(e.id, id)) return e;
    }
    return std::nullopt;
  }
  // The content type must match exactly; a default naming an id that was never installed gives
  // nothing rather than a bare path.
  std::optional<DesktopEntry> defaultHandler(std::string_view type) const override {
    const auto found = defaults.find(std::string(type));
    return found == defaults.end() ? std::nullopt : entry(found->second);
  }
  std::optional<DesktopEntry> withCategory(std::string_view category) const override {
    return firstListing(categories_, category);
  }
  std::optional<DesktopEntry> withKeyword(std::string_view keyword) const override {
    return firstListing(keywords_, keyword);
  }
  // Matches the program by full path or by its last path part, so "/opt/kitty/bin/kitty" answers
  // "kitty"; with no slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is
  // compared; entries installed without a program are skipped.
  std::optional<DesktopEntry> runningProgram(std::string_view program) const override {
    for (const DesktopEntry& e : entries_) {
      const std::string& runs = programs_.at(e.id);
      if (!runs.empty() && (runs == program || runs.substr(runs.rfind('/') + 1) == program)) return e;
    }
    return std::nullopt;
  }
  // Stands in for a PATH search: only names put into onPath exist.
  std::optional<std::string> program(std::string_view name) const override {
    const auto found = onPath.find(std::string(name));
    if (found == onPath.end()) return std::nullopt;
    return found->second;
  }

 private:
  // Walks the map in id order rather than install order, so when several entries list the same
  // word the alphabetically first id is returned.
  std::optional<DesktopEntry> firstListing(const std::map<std::string, std::vector<std::string>>& lists,
                                           std::string_view word) const {
    for (const auto& [id, words] : lists) {
      for (const std::string& listed : words) {
        if (same_bundle_id(listed, word)) return entry(id);
      }
    }
    return std::nullopt;
  }

  std::vector<DesktopEntry> entries_;
  std::map<std::string, std::vector<std::string>> categories_, keywords_;
  std::map<std::string, std::string> programs_;
};

// Used only where the answer is an entry: it checks that the url handed back is that entry's own
// path and returns its id.
std::optional<std::string> resolvedId(std::string_view bundleId, const RoleDesktop& desktop) {
  const auto resolved = resolveApplication(bundleId, desktop);
  if (!resolved) return std::nullopt;
  EXPECT_TRUE(resolved->entry);
  EXPECT_EQ(resolved->url, resolved->entry->path);
  return resolved->entry->id;
}

// Each default application, asked in another case than the table's: the
// desktop's default where it names one, else an entry of the role's category
// or keyword, else nothing.
TEST(SystemRoles, EachRoleIsFilledByTheDesktopsChoiceOrNotAtAll) {
  // Roles without a content type can be filled only by category.
  struct Case {
    std::string bundleId;
    std::string contentType;  // empty: the role has no default handler
    std::string category;
  };
  const std::vector<Case> cases = {
      {"COM.APPLE.SAFARI", "x-scheme-handler/https", "WebBrowser"},
      {"com.apple.Finder", "inode/directory", "FileManager"},
      {"com.apple.Mail", "x-scheme-handler/mailto", "Email"},
      {"com.apple.textedit", "text/plain", "TextEditor"},
      {"com.apple.Calculator", "", "Calculator"},
      {"com.apple.notes", "", "Notes"},
  };
  // The steps build on one desktop per role: nothing installed gives nothing, a category entry
  // then fills the role, and a default added last must win over that entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundleId);
    ScriptedDesktop desktop;
    EXPECT_EQ(resolveApplication(c.bundleId, desktop), std::nullopt) << "nobody fills the role";

    desktop.install("b-by-category", {"Utility", c.category});
    EXPECT_EQ(resolvedId(c.bundleId, desktop), "b-by-category");

    if (c.contentType.empty()) continue;
    desktop.install("a-chosen");
    desktop.defaults[c.contentType] = "a-chosen";
    EXPECT_EQ(resolvedId(c.bundleId, desktop), "a-chosen") << "the desktop's default comes before its category";
  }
}

// The https default points elsewhere, yet an installed entry whose id matches the one asked for,
// in another case, is chosen over the role.
TEST(SystemRoles, AnEntryWithTheIdItselfWinsOverTheRole) {
  ScriptedDesktop desktop;
  desktop.install("firefox-esr", {"WebBrowser"});
  desktop.defaults["x-scheme-handler/https"] = "firefox-esr";
  desktop.install("com.apple.Safari");
  EXPECT_EQ(resolvedId("com.apple.safari", desktop), "com.apple.Safari");
}

// A browser is the https default, so the misses below show the table is matched whole, not by
// prefix or after trimming.
TEST(SystemRoles, OnlyTheTableStandsInForAnId) {
  ScriptedDesktop desktop;
  desktop.install("browser", {"WebBrowser"});
  desktop.defaults["x-scheme-handler/https"] = "browser";
  EXPECT_EQ(resolveApplication("com.apple.Safarii", desktop), std::nullopt);
  EXPECT_EQ(resolveApplication(" com.apple.Safari", desktop), std::nullopt);
  EXPECT_EQ(resolveApplication("", desktop), std::nullopt);
  EXPECT_EQ(resolvedId("Browser", desktop), "browser") << "any installed id is found as itself";
  // Notes has no default handler here and no entry lists its category, so nothing is found.
  EXPECT_EQ(resolvedId("com.apple.Notes", desktop), std::nullopt);
}

// The catalogue's terminals other than the two driven by AppleScript on the
// other system are found under their entry ids here, or by their program.
TEST(SystemRoles, CatalogueTerminalsAreFoundUnderTheirLinuxEntries) {
  for (const TerminalOption& option : terminal_options()) {
    if (option.driver == TerminalDriver::ITerm) continue;
    EXPECT_NE(standInFor(option.bundle_id), nullptr) << option.name << " has no row";
  }
  ScriptedDesktop desktop;
  // Alacritty and wezterm are found by the entry ids their rows name; "my-kitty" is no such id, so
  // kitty is reached only through its program path.
  desktop.install("Alacritty", {"TerminalEmulator"}, {}, "alacritty");
  desktop.install("org.wezfurlong.wezterm", {"TerminalEmulator"}, {}, "/usr/bin/wezterm");
  desktop.install("my-kitty", {"TerminalEmulator"}, {}, "/opt/kitty/bin/kitty");
  EXPECT_EQ(resolvedId("org.alacritty", desktop), "Alacritty");
  EXPECT_EQ(resolvedId("com.github.wez.wezterm", desktop), "org.wezfurlong.wezterm");
  EXPECT_EQ(resolvedId("NET.KOVIDGOYAL.KITTY", desktop), "my-kitty") << "found by its program";
  // Rio has a row but no entry or program installed here; iTerm2 has no row at all.
  EXPECT_EQ(resolveApplication("com.raphaelamorim.rio", desktop), std::nullopt);
  EXPECT_EQ(resolveApplication("com.googlecode.iterm2", desktop), std::nullopt);
}

// The fallback terminal is a program that takes its command after -e: the
// first of the alternative, the freedesktop launcher and xterm that exists.
TEST(SystemRoles, TheFallbackTerminalIsTheDesktopsTerminalProgram) {
  // These use resolveApplication directly, because the url is the program's path and not an entry
  // path.
  ScriptedDesktop desktop;
  EXPECT_EQ(resolveApplication("com.apple.Terminal", desktop), std::nullopt);

  // With only xterm on the PATH, the entry running /usr/bin/xterm comes along with the program's
  // path.
  desktop.onPath["xterm"] = "/usr/bin/xterm";
  desktop.install("debian-xterm", {"TerminalEmulator"}, {}, "/usr/bin/xterm");
  EXPECT_EQ(resolveApplication("com.apple.terminal", desktop),
            (ResolvedApplication{"/usr/bin/xterm", desktop.entry("debian-xterm")}));

  // xdg-terminal-exec goes before xterm; no entry runs it, so no entry comes with it.
  desktop.onPath["xdg-terminal-exec"] = "/usr/bin/xdg-terminal-exec";
  EXPECT_EQ(resolveApplication("com.apple.Terminal", desktop),
            (ResolvedApplication{"/usr/bin/xdg-terminal-exec", std::nullopt}));

  // x-terminal-emulator goes before both, and defaultTerminalProgram and the resolution agree on
  // it.
  desktop.onPath["x-terminal-emulator"] = "/usr/bin/x-terminal-emulator";
  EXPECT_EQ(defaultTerminalProgram(desktop), "/usr/bin/x-terminal-emulator");
  EXPECT_EQ(resolveApplication("com.apple.Terminal", desktop)->url, "/usr/bin/x-terminal-emulator");
}

}  // namespace
}  // namespace tavelin::app::testing
