/*
 * Tests the Store's list of terminals and the calls that change it. terminal_list merges a fixed
 * fallback, terminals found on the system, the default and any added by hand, and leaves out those
 * removed. set_default_terminal, add_terminal and remove_terminal change the stored settings and
 * return the result. Names are matched without regard to letter case, but recognised ones are kept
 * and shown in the catalogue's case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tavelin/core.hpp>

#include "temp_dir.hpp"

namespace tavelin {
namespace {

using ::testing::ElementsAre;

class StoreTerminalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Store::open(dir / "config.json");
    ASSERT_TRUE(opened) << opened.error().message;
    store.emplace(std::move(*opened));
  }

  testing::TempDir dir;
  std::optional<Store> store;
};

TEST_F(StoreTerminalsTest, ListStartsWithTheFallbackAndHoldsTheDefault) {
  EXPECT_THAT(store->terminal_list({}), ElementsAre("com.apple.Terminal"));
  // Found terminals come in catalogue order, in the catalogue's letter case, once each.
  EXPECT_THAT(store->terminal_list({"COM.GITHUB.WEZ.WEZTERM", "net.kovidgoyal.kitty", "org.alacritty",
                                    "com.apple.Terminal", "org.alacritty"}),
              ElementsAre("com.apple.Terminal", "org.alacritty", "net.kovidgoyal.kitty", "com.github.wez.wezterm"));

  // Surrounding spaces are trimmed and a recognised id is turned back into catalogue case.
  // "org.example.Term" is not recognised, is kept as given and is listed because it is the
  // default.
  ASSERT_TRUE(store->set_default_terminal("  COM.MITCHELLH.GHOSTTY "));
  EXPECT_EQ(store->default_terminal(), "com.mitchellh.ghostty");
  ASSERT_TRUE(store->set_default_terminal("org.example.Term"));
  EXPECT_THAT(store->terminal_list({}), ElementsAre("com.apple.Terminal", "org.example.Term"));
}

TEST_F(StoreTerminalsTest, RemovingAndAddingARecognisedTerminal) {
  ASSERT_TRUE(store->set_default_terminal("net.kovidgoyal.kitty"));
  EXPECT_THAT(store->terminal_list({"net.kovidgoyal.kitty"}), ElementsAre("com.apple.Terminal", "net.kovidgoyal.kitty"));

  // Removing the default falls back to the fallback terminal. The removal is stored in catalogue
  // case and, as the second call shows, only once.
  auto removed = store->remove_terminal("NET.kovidgoyal.kitty");
  ASSERT_TRUE(removed) << removed.error().message;
  EXPECT_EQ(removed->terminal, "com.apple.Terminal");
  EXPECT_THAT(removed->removed_terminals, ElementsAre("net.kovidgoyal.kitty"));
  EXPECT_THAT(store->terminal_list({"net.kovidgoyal.kitty"}), ElementsAre("com.apple.Terminal"));
  ASSERT_TRUE(store->remove_terminal("net.kovidgoyal.kitty"));
  EXPECT_THAT(store->settings().removed_terminals, ElementsAre("net.kovidgoyal.kitty"));

  // Adding it back clears the removal, stores it as added and makes it the default, as terminal
  // shows.
  auto added = store->add_terminal("net.kovidgoyal.kitty");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->terminal, "net.kovidgoyal.kitty");
  EXPECT_TRUE(added->removed_terminals.empty());
  EXPECT_THAT(added->added_terminals, ElementsAre("net.kovidgoyal.kitty"));
  EXPECT_THAT(store->terminal_list({"net.kovidgoyal.kitty"}), ElementsAre("com.apple.Terminal", "net.kovidgoyal.kitty"));
}

// Added terminals keep the order they were added in, and a case-only duplicate is ignored.
// Removing one that was added only drops it from added_terminals and records nothing in
// removed_terminals.
TEST_F(StoreTerminalsTest, BrowsedTerminalsKeepTheirOrderAndLeaveWithoutATrace) {
  ASSERT_TRUE(store->add_terminal("org.example.B"));
  ASSERT_TRUE(store->add_terminal("org.example.A"));
  ASSERT_TRUE(store->add_terminal("ORG.EXAMPLE.B"));  // already there, under another case
  ASSERT_TRUE(store->add_terminal("com.apple.terminal"));  // the fallback is never stored as added
  EXPECT_THAT(store->settings().added_terminals, ElementsAre("org.example.B", "org.example.A"));
  EXPECT_EQ(store->default_terminal(), "com.apple.Terminal");
  EXPECT_THAT(store->terminal_list({}), ElementsAre("com.apple.Terminal", "org.example.B", "org.example.A"));

  auto removed = store->remove_terminal("org.example.b");
  ASSERT_TRUE(removed);
  EXPECT_THAT(removed->added_terminals, ElementsAre("org.example.A"));
  EXPECT_TRUE(removed->removed_terminals.empty());
}

// Terminals the system found that the catalogue does not know (desktop entry
// ids) follow the recognised ones in the order found, and a removal sticks
// while they stay installed.
TEST_F(StoreTerminalsTest, FoundTerminalsOutsideTheCatalogueAreListedAndStayRemoved) {
  // Unrecognised ids follow the recognised ones in the order found, once each regardless of case.
  // Removing one stores the name exactly as given, "LXTerminal", and it stays out of the list
  // while still found, until add_terminal clears the removal.
  const std::vector<std::string> installed{"debian-xterm", "net.kovidgoyal.kitty", "lxterminal", "DEBIAN-XTERM"};
  EXPECT_THAT(store->terminal_list(installed),
              ElementsAre("com.apple.Terminal", "net.kovidgoyal.kitty", "debian-xterm", "lxterminal"));

  ASSERT_TRUE(store->set_default_terminal("lxterminal"));
  auto removed = store->remove_terminal("LXTerminal");
  ASSERT_TRUE(removed) << removed.error().message;
  EXPECT_EQ(removed->terminal, "com.apple.Terminal");
  EXPECT_THAT(removed->removed_terminals, ElementsAre("LXTerminal"));
  EXPECT_THAT(store->terminal_list(installed), ElementsAre("com.apple.Terminal", "net.kovidgoyal.kitty", "debian-xterm"));

  ASSERT_TRUE(store->add_terminal("lxterminal"));
  EXPECT_TRUE(store->settings().removed_terminals.empty());
  EXPECT_THAT(store->terminal_list(installed),
              ElementsAre("com.apple.Terminal", "net.kovidgoyal.kitty", "debian-xterm", "lxterminal"));
}

}  // namespace
}  // namespace tavelin
