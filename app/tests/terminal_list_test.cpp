// Terminals as the settings list them: the catalogue's facts, the store's
// order, and where the workspace finds each.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <tavelin/store.hpp>

#include "controllers/terminal/Terminal.hpp"
#include "fakes/FakeDesktop.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

using Seen = std::tuple<std::string, std::string, TerminalDriver, bool, std::optional<std::string>>;

Seen seen(const Terminal& terminal) {
  return {terminal.bundleId, terminal.name, terminal.driver, terminal.recognised, terminal.url};
}

TEST(TerminalList, ListsTheStoresTerminalsWithWhereEachIs) {
  tavelin::testing::TempDir home;
  auto store = Store::open(home / "config.json");
  ASSERT_TRUE(store) << store.error().message;
  testing::FakeDesktop desktop;
  desktop.install("com.github.wez.wezterm", "/Applications/WezTerm.app");
  desktop.install("net.kovidgoyal.kitty", "/Applications/kitty.app");
  desktop.install("org.example.Term", "/opt/Example Term.app");
  ASSERT_TRUE(store->add_terminal("org.example.Term"));
  ASSERT_TRUE(store->add_terminal("org.example.Gone"));

  std::vector<Seen> terminals;
  for (const auto& terminal : Terminal::list(*store, desktop)) terminals.push_back(seen(terminal));
  const std::vector<Seen> expected = {
      // The fallback is listed even where it is not installed, by what it is
      // here rather than by another system's terminal.
      {"com.apple.Terminal", "System default terminal", TerminalDriver::AppleTerminal, true, std::nullopt},
      {"net.kovidgoyal.kitty", "kitty", TerminalDriver::Kitty, true, "/Applications/kitty.app"},
      {"com.github.wez.wezterm", "WezTerm", TerminalDriver::WezTerm, true, "/Applications/WezTerm.app"},
      {"org.example.Term", "Example Term", TerminalDriver::ExecFlag, false, "/opt/Example Term.app"},
      // An application that no longer resolves is named by its id.
      {"org.example.Gone", "org.example.Gone", TerminalDriver::ExecFlag, false, std::nullopt},
  };
  EXPECT_EQ(terminals, expected);
}

// On a Linux desktop: the fallback goes by the name of the terminal the
// desktop starts, the terminals its entries declare are listed by the names
// the entries give, and one whose command line is known counts as recognised.
TEST(TerminalList, ListsTheDesktopsTerminalsByTheirOwnNames) {
  tavelin::testing::TempDir home;
  auto store = Store::open(home / "config.json");
  ASSERT_TRUE(store) << store.error().message;
  testing::FakeDesktop desktop;
  const std::string xterm = "/usr/share/applications/debian-xterm.desktop";
  const std::string other = "/usr/share/applications/org.example.Shell.desktop";
  desktop.install("com.apple.Terminal", "/usr/bin/x-terminal-emulator");
  desktop.applicationNames["/usr/bin/x-terminal-emulator"] = "LXTerminal";
  desktop.install("debian-xterm", xterm);
  desktop.applicationNames[xterm] = "XTerm";
  desktop.applicationPrograms[xterm] = "/usr/bin/xterm";
  desktop.install("org.example.Shell", other);
  desktop.applicationNames[other] = "Example Shell";
  desktop.applicationPrograms[other] = "/usr/bin/example-shell";
  desktop.terminalsFound = {"org.example.Shell", "debian-xterm"};

  std::vector<Seen> terminals;
  for (const auto& terminal : Terminal::list(*store, desktop)) terminals.push_back(seen(terminal));
  const std::vector<Seen> expected = {
      {"com.apple.Terminal", "LXTerminal", TerminalDriver::AppleTerminal, true, "/usr/bin/x-terminal-emulator"},
      {"org.example.Shell", "Example Shell", TerminalDriver::ExecFlag, false, other},
      {"debian-xterm", "XTerm", TerminalDriver::ExecFlag, true, xterm},
  };
  EXPECT_EQ(terminals, expected);
}

TEST(TerminalList, ARecognisedIdInAnyCaseIsTheCataloguesTerminal) {
  testing::FakeDesktop desktop;
  desktop.install("net.kovidgoyal.kitty", "/Applications/kitty.app");
  const Terminal terminal("NET.KovidGoyal.KITTY", desktop);
  EXPECT_EQ(seen(terminal),
            (Seen{"net.kovidgoyal.kitty", "kitty", TerminalDriver::Kitty, true, "/Applications/kitty.app"}));
  EXPECT_TRUE(terminal.isInstalled());
}

// The name comes from the display name of the location, less a trailing
// ".app" that a display name may keep.
TEST(TerminalList, AnotherTerminalIsNamedAfterItsApplication) {
  testing::FakeDesktop desktop;
  desktop.install("org.example.Term", "/opt/Example Term.app");
  const Terminal terminal("org.example.Term", desktop, [](const std::string& path) { return path + " Pro.app"; });
  EXPECT_EQ(terminal.name, "/opt/Example Term.app Pro");
}

}  // namespace
}  // namespace tavelin::app
