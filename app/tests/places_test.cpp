/*
 * Tests where the app keeps its files on Linux and how they get there. Places::of is given a fake
 * environment lookup and a user id and checked against the XDG base directory rules.
 * prepareRuntimeFolder runs inside a temporary directory and must either make the folder with mode
 * 0700 or refuse anything else with a sentence. OldPlaceMove runs between an old and a new
 * location under a temporary home and is checked for its outcome, its sentence, the path in use,
 * and what it leaves on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/linux/posix/OldPlaceMove.hpp"
#include "platform/linux/posix/RuntimeFolder.hpp"
#include "runtime/Places.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tavelin::testing::read_file;
using tavelin::testing::TempDir;
using tavelin::testing::write_file;

// Turns a map into an Environment lookup. A name missing from the map reads as unset, which
// differs from a name mapped to the empty string.
Environment environmentOf(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// Each XDG variable counts only when it holds an absolute path; unset, empty
// and relative values all fall back to the default under HOME.
TEST(Places, FollowTheXdgBaseDirectoryRules) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string config, log, runtime;
  };
  const std::string home = "/home/u";
  const std::string config = "/home/u/.config/tavelin/config.json";
  const std::string log = "/home/u/.local/state/tavelin/tavelin.log";
  // With user id 1000, the fallback runtime folder and log are named tavelin-1000.
  const std::string runtime = "/tmp/tavelin-1000";
  // Without a usable HOME the config falls back to a path under ".", and the log goes to TMPDIR. A
  // relative TMPDIR is ignored in favour of /tmp, and the trailing slash of "/s/" does not double
  // in the log path.
  const Case cases[] = {
      {"all unset", {{"HOME", home}}, config, log, runtime},
      {"all set",
       {{"HOME", home}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s/"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       "/c/tavelin/config.json", "/s/tavelin/tavelin.log", "/run/user/1000/tavelin"},
      {"all empty",
       {{"HOME", home}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_RUNTIME_DIR", ""}},
       config, log, runtime},
      {"all relative",
       {{"HOME", home}, {"XDG_CONFIG_HOME", "c"}, {"XDG_STATE_HOME", "./s"}, {"XDG_RUNTIME_DIR", "run"}},
       config, log, runtime},
      {"no home", {{"TMPDIR", "/var/tmp"}}, "./.config/tavelin/config.json", "/var/tmp/tavelin-1000.log", runtime},
      {"empty home, relative TMPDIR", {{"HOME", ""}, {"TMPDIR", "t"}}, "./.config/tavelin/config.json",
       "/tmp/tavelin-1000.log", runtime},
  };
  for (const Case& c : cases) {
    // Every case uses user id 1000, which only shows in the names under /tmp and TMPDIR.
    const Places places = Places::of(environmentOf(c.environment), 1000);
    EXPECT_EQ(places.config, c.config) << c.name;
    EXPECT_EQ(places.log, c.log) << c.name;
    EXPECT_EQ(places.runtime, c.runtime) << c.name;
  }
  // The old paths are always under HOME, whatever XDG_CONFIG_HOME says: "/c" does not move them.
  const Places withHome = Places::of(environmentOf({{"HOME", home}, {"XDG_CONFIG_HOME", "/c"}}), 1000);
  EXPECT_EQ(withHome.oldConfig, "/home/u/Library/Application Support/Tavelin/config.json");
  EXPECT_EQ(withHome.oldLog, "/home/u/Library/Logs/Tavelin.log");
  // With no HOME at all there is no old config path.
  EXPECT_FALSE(Places::of(environmentOf({}), 1000).oldConfig);
}

class RuntimeFolderTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string folder = (dir / "tavelin").string();

  // Reads the mode with lstat, so a symbolic link reports its own mode rather than its target's.
  // The 07777 mask keeps the setuid, setgid and sticky bits along with the read, write and search
  // bits.
  static unsigned modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
};

TEST_F(RuntimeFolderTest, AMissingFolderIsMadePrivate) {
  const mode_t mask = ::umask(0);  // nothing held back: the 700 must be asked for, not left to the mask
  const auto prepared = prepareRuntimeFolder(folder);
  ::umask(mask);
  ASSERT_TRUE(prepared) << prepared.error();
  // Exactly 0700: read, write and search for the owner, nothing for the group or others.
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_TRUE(prepareRuntimeFolder(folder));  // and is taken as it is the next time
}

TEST_F(RuntimeFolderTest, AnythingButAPrivateFolderOfThisUsersIsRefusedWithASentence) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string says;
  };
  // The link's target is itself private, so this case is refused only for being a link.
  const Case cases[] = {
      {"a link to a private folder",
       [&] {
         fs::create_directory(dir / "elsewhere");
         fs::permissions(dir / "elsewhere", fs::perms::owner_all);
         fs::create_directory_symlink(dir / "elsewhere", folder);
       },
       " is a symbolic link, not Tavelin's runtime folder; remove it"},
      {"open to everyone",
       [&] {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0777);
       },
       " is open to other users (mode 0777), who could hold Tavelin's lock or answer in its place"},
      {"open to the group", [&] {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0750);
       },
       " is open to other users (mode 0750)"},
      {"someone else's",
       [&] {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0700);
         // Gives the folder to a uid 4242 above this one. Only root can do that, and a gid of -1
         // leaves the group unchanged.
         ASSERT_EQ(::chown(folder.c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)), 0)
             << "the test needs to be able to give a folder away";
       },
       " belongs to another user (uid " + std::to_string(::geteuid() + 4242) + ")"},
      {"a file", [&] { write_file(folder, ""); }, " is not a folder; remove it"},
  };
  for (const Case& c : cases) {
    // Clears what the previous case made, including the link's target.
    fs::remove_all(folder);
    fs::remove_all(dir / "elsewhere");
    if (::geteuid() != 0 && std::string(c.name) == "someone else's") continue;  // only root can give it away
    c.make();
    const auto prepared = prepareRuntimeFolder(folder);
    ASSERT_FALSE(prepared) << c.name;
    // rfind at position 0 checks that the error starts with the folder path followed by the case's
    // words. The sentence may go on after them but must end with a full stop.
    EXPECT_EQ(prepared.error().rfind(folder + c.says, 0), 0u) << c.name << ": " << prepared.error();
    EXPECT_THAT(prepared.error(), ::testing::EndsWith(".")) << c.name;
  }
  // A folder that cannot be made at all says so.
  const auto missingParent = prepareRuntimeFolder((dir / "no" / "tavelin").string());
  ASSERT_FALSE(missingParent);
  EXPECT_THAT(missingParent.error(), HasSubstr("cannot make its runtime folder"));
}

// Lays out the old config location under Library and the new one under .config inside a temporary
// home.
class OldPlaceMoveTest : public ::testing::Test {
 protected:
  TempDir home;
  std::string oldConfig = (home / "Library/Application Support/Tavelin/config.json").string();
  std::string newConfig = (home / ".config/tavelin/config.json").string();

  void writeOld(const std::string& text) {
    fs::create_directories(fs::path(oldConfig).parent_path());
    write_file(oldConfig, text);
  }
  OldPlaceMove move(OldPlaceMove::IfStuck ifStuck = OldPlaceMove::IfStuck::useOld) {
    // Each call runs the move afresh on the same pair of paths, so one test can move more than
    // once.
    return OldPlaceMove::of(oldConfig, newConfig, "config", ifStuck, true);
  }
};

TEST_F(OldPlaceMoveTest, AnOldFileAloneIsMovedAndItsEmptiedFolderGoes) {
  writeOld("bindings");
  const OldPlaceMove moved = move();
  EXPECT_EQ(moved.outcome, OldPlaceMove::Outcome::moved);
  EXPECT_EQ(moved.sentence, "Moved the config from " + oldConfig + " to " + newConfig + ".");
  EXPECT_EQ(moved.inUse, newConfig);
  EXPECT_EQ(read_file(newConfig), "bindings");
  // The emptied old Tavelin folder is removed, while its parent stays, as checked below.
  EXPECT_FALSE(fs::exists(fs::path(oldConfig).parent_path()));
  // The folders it made are the user's alone; what was above stays.
  EXPECT_EQ(fs::status(home / ".config").permissions(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_directory(home / "Library/Application Support"));

  // A folder still holding something is kept.
  writeOld("again");
  write_file(fs::path(oldConfig).parent_path() / "config.broken-2024-05-17T08-03-09Z.json", "kept");
  // The new file is removed first; otherwise both would exist, and the old one would be left alone
  // instead of moved.
  fs::remove(newConfig);
  EXPECT_EQ(move().outcome, OldPlaceMove::Outcome::moved);
  EXPECT_TRUE(fs::exists(fs::path(oldConfig).parent_path() / "config.broken-2024-05-17T08-03-09Z.json"));
}

TEST_F(OldPlaceMoveTest, WithBothTheNewOneIsUsedAndTheOldOneLeftAlone) {
  writeOld("old");
  fs::create_directories(fs::path(newConfig).parent_path());
  write_file(newConfig, "new");
  const OldPlaceMove moved = move();
  EXPECT_EQ(moved.outcome, OldPlaceMove::Outcome::leftAlone);
  EXPECT_EQ(moved.sentence, "Left the old config at " + oldConfig + " alone: " + newConfig + " is the one in use.");
  EXPECT_EQ(moved.inUse, newConfig);
  // When both exist neither file is touched, and inUse names the new one.
  EXPECT_EQ(read_file(oldConfig), "old");
  EXPECT_EQ(read_file(newConfig), "new");
}

TEST_F(OldPlaceMoveTest, NothingOldMeansNothingMadeAndNothingSaid) {
  const OldPlaceMove moved = move();
  EXPECT_EQ(moved.outcome, OldPlaceMove::Outcome::nothing);
  EXPECT_EQ(moved.sentence, "");
  EXPECT_EQ(moved.inUse, newConfig);
  EXPECT_TRUE(fs::is_empty(home.path()));  // no ~/Library, no ~/.config
  // An old path given as nullopt is treated like an old file that does not exist.
  EXPECT_EQ(OldPlaceMove::of(std::nullopt, newConfig, "config", OldPlaceMove::IfStuck::useOld).outcome,
            OldPlaceMove::Outcome::nothing);
}

// A file where the new folder must go stops the move: the old file stays,
// and the configuration is read where it is rather than given up for the
// defaults; a log starts afresh at its new place.
TEST_F(OldPlaceMoveTest, AFailedMoveKeepsTheOldFileAndSaysWhy) {
  writeOld("bindings");
  // A plain file named .config makes creating .config/tavelin fail with "Not a directory", the
  // text quoted in the sentence.
  write_file(home / ".config", "a file, not a folder");
  const OldPlaceMove kept = move(OldPlaceMove::IfStuck::useOld);
  EXPECT_EQ(kept.outcome, OldPlaceMove::Outcome::failed);
  EXPECT_EQ(kept.sentence, "Could not move the config from " + oldConfig + " to " + newConfig + ": cannot make " +
                               (home / ".config/tavelin").string() + ": Not a directory; using it where it is for this run.");
  // With useOld, the failed move names the old path as the one in use.
  EXPECT_EQ(kept.inUse, oldConfig);
  EXPECT_EQ(read_file(oldConfig), "bindings");

  // useNew fails the same way, but names the new path in use while the old file stays in place.
  const OldPlaceMove fresh = move(OldPlaceMove::IfStuck::useNew);
  EXPECT_EQ(fresh.outcome, OldPlaceMove::Outcome::failed);
  EXPECT_THAT(fresh.sentence, ::testing::EndsWith("; it stays there, and " + newConfig + " is used from now on."));
  EXPECT_EQ(fresh.inUse, newConfig);
  EXPECT_EQ(read_file(oldConfig), "bindings");
}

// Across file systems the file is copied, made durable, and only then the
// old one removed.
TEST_F(OldPlaceMoveTest, AcrossFileSystemsTheFileIsCopiedThenTheOldOneRemoved) {
  struct stat shmDevice {};
  struct stat homeDevice {};
  // Runs only where /dev/shm is writable and on a different device from the temporary home, so a
  // plain rename between them cannot work.
  if (::stat("/dev/shm", &shmDevice) != 0 || ::stat(home.path().c_str(), &homeDevice) != 0 ||
      shmDevice.st_dev == homeDevice.st_dev || ::access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no second file system to move across";
  }
  std::string pattern = "/dev/shm/tavelin-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in the string's own buffer, so pattern then holds the created
  // folder's path.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path other = pattern;
  write_file(other / "Tavelin.log", "old lines\n");
  ::chmod((other / "Tavelin.log").c_str(), 0640);
  const std::string newLog = (home / ".local/state/tavelin/tavelin.log").string();
  const OldPlaceMove moved =
      OldPlaceMove::of((other / "Tavelin.log").string(), newLog, "log", OldPlaceMove::IfStuck::useNew);
  EXPECT_EQ(moved.outcome, OldPlaceMove::Outcome::moved) << moved.sentence;
  EXPECT_EQ(read_file(newLog), "old lines\n");
  EXPECT_EQ(fs::status(newLog).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(other / "Tavelin.log"));
  // No file with the .moving suffix may remain beside the new log.
  EXPECT_FALSE(fs::exists(newLog + ".moving"));
  fs::remove_all(other);
}

}  // namespace
}  // namespace tavelin::app
