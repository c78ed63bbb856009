// The file is also edited by hand while the store holds it: a save must never
// replace what someone wrote, nor the file's permissions and owner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <tavelin/core.hpp>

#include "temp_dir.hpp"

namespace tavelin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both refusal tests append a tail to this: that the file has been reloaded, or why it could not
// be read.
const std::string kRefused = "The config file was changed on disk since it was last read; the change was not saved.";

// Each test opens a fresh store inside a Tavelin subdirectory. The tests read the file straight
// away, so opening is expected to create it and its directory.
class StoreHandEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Store::open(path);
    ASSERT_TRUE(opened) << opened.error().message;
    // Kept in an optional so it can be built in SetUp after the open result has been checked.
    store.emplace(std::move(*opened));
  }

  testing::TempDir dir;
  fs::path path = dir / "Tavelin/config.json";
  std::optional<Store> store;
};

// After the refused save, the file keeps the hand-written bytes, the store takes in the edit and
// no temporary file is left.
TEST_F(StoreHandEditsTest, ASaveRefusesToReplaceAFileEditedSinceItWasRead) {
  // Rewritten in place, the way a shell redirection or many editors save.
  Settings edited = store->settings();
  edited.sequences.pop_back();
  const std::string bytes = settings_to_json(edited);
  write_file(path, bytes);

  auto refused = store->set_view_type(ViewType::Grid);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), (CoreError{CoreError::Kind::Io, kRefused + " It has been reloaded."}));
  EXPECT_EQ(read_file(path), bytes);
  EXPECT_EQ(store->settings(), edited);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

  // The edit is now what the store knows: the next change builds on it.
  auto saved = store->set_view_type(ViewType::Grid);
  ASSERT_TRUE(saved) << saved.error().message;
  // 16 is the count left after the pop_back, showing that the save built on the edit and not on
  // the settings from before.
  EXPECT_EQ(saved->sequences.size(), 16u);
}

// An edit that does not parse is refused like any other, but the store keeps its old settings. The
// message ends with the path and the parser's own error for the same text.
TEST_F(StoreHandEditsTest, AnUnreadableEditIsNeitherReplacedNorTakenIn) {
  const Settings before = store->settings();
  write_file(path, "{");
  auto refused = store->clear_bindings();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, kRefused + " " + path.string() + " is not a Tavelin config: " +
                                         settings_from_json("{").error());
  EXPECT_EQ(read_file(path), "{");
  EXPECT_EQ(store->settings(), before);
}

// Three cases where nothing would be lost, so each save must succeed: identical bytes written
// again, an edit followed by reload, and a deleted file.
TEST_F(StoreHandEditsTest, NothingToLoseMeansNothingToRefuse) {
  // The same bytes written again.
  write_file(path, read_file(path));
  EXPECT_TRUE(store->set_view_type(ViewType::List));
  // An edit the store has since reloaded.
  Settings edited = store->settings();
  edited.sequences.pop_back();
  write_file(path, settings_to_json(edited));
  ASSERT_TRUE(store->reload());
  EXPECT_TRUE(store->set_view_type(ViewType::Grid));
  // A file that is gone is written afresh.
  fs::remove_all(path.parent_path());
  auto saved = store->set_view_type(ViewType::Compact);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(read_file(path), settings_to_json(*saved));
}

TEST_F(StoreHandEditsTest, ASaveKeepsTheFilesPermissionsAndOwner) {
  for (const mode_t mode : {0600u, 0640u, 0444u}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    // The view type differs from the previous save's each time round, so every save has a change
    // to write.
    ASSERT_TRUE(store->set_view_type(mode == 0640 ? ViewType::Grid : ViewType::List));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
  }

  // Only root can chown the file to another user and group, so the ownership check is skipped
  // otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(store->set_view_type(ViewType::Compact));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

KeySequence sequence(std::string id, std::string keys, std::string description = "Something") {
  return {std::move(id), std::move(keys), std::move(description), {KeyAction::Command{"true"}}};
}

GlobalKey global_key(std::string id, std::uint32_t key_code, std::uint32_t modifiers, std::string description) {
  return {std::move(id), key_code, modifiers, std::move(description), {KeyAction::Command{"true"}}};
}

// Only messages are compared, in the order settings_problems returns them.
std::vector<std::string> problems_of(const Settings& settings) {
  std::vector<std::string> messages;
  for (const CoreError& problem : settings_problems(settings)) messages.push_back(problem.message);
  return messages;
}

// Sequence problems come before global key problems, each in list order. "zz" is shadowed by its
// prefix, the second "q" repeats the first, id c is used twice and a tab is refused. g2 repeats
// g1's chord, g3 takes the activation hotkey's, and id g1 appears twice.
TEST(SettingsProblems, EveryRuleTheStoreWouldHaveEnforced) {
  EXPECT_THAT(problems_of(default_settings()), IsEmpty());

  Settings s;
  s.activation_hotkey = {49, 2048};
  s.main_window = {600, 400};
  s.sequences = {sequence("a", "z", "Zed"), sequence("b", "zz"), sequence("c", "q"), sequence("d", "q", "Queue"),
                 sequence("c", "x"), sequence("e", "a\tb")};
  s.global_keys = {global_key("g1", 0, 2048, "First"), global_key("g2", 0, 2048, "Second"),
                   global_key("g3", 49, 2048, "Again"), global_key("g1", 11, 4096, "Twin")};
  EXPECT_THAT(problems_of(s),
              ElementsAre("'z' (Zed) would fire before 'zz' could be typed.", "'q' is already Something.",
                          "'q' and 'x' share the id c: editing or removing one also changes the other.",
                          "'\t' cannot be typed into a sequence.", "⌥A is already First.",
                          "⌥Space opens the Tavelin window.",
                          "⌥A (First) and ⌃B (Twin) share the id g1: editing or removing one also changes the other."));

  Settings chords = default_settings();
  // Modifiers 512 is a value the chord check rejects, and 1×1 is below the minimum window size;
  // each gives one problem.
  chords.activation_hotkey = {49, 512};
  chords.main_window = {1, 1};
  EXPECT_THAT(problems_of(chords),
              ElementsAre("A hotkey must include ⌘, ⌥ or ⌃ — without one it takes an ordinary keystroke away from "
                          "every app.",
                          "The main window cannot be smaller than 300×200."));
}

}  // namespace
}  // namespace tavelin
