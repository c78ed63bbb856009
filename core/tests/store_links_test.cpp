// Links around the configuration: one planted where the store writes its
// temporary file must never carry the configuration into another file, and a
// hard-linked configuration must keep its other names after a save.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <tavelin/core.hpp>

#include "temp_dir.hpp"

namespace tavelin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// All paths share one temporary directory: the configuration, the temporary name the store writes
// beside it, and an unrelated file that must come through untouched.
class StoreLinksTest : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
  // void.
  Store open_store() {
    auto opened = Store::open(path);
    EXPECT_TRUE(opened) << opened.error().message;
    return std::move(*opened);
  }

  // lstat describes a link at the name itself rather than what it points to.
  static struct stat lstat_of(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info;
  }

  testing::TempDir dir;
  fs::path path = dir / "config.json";
  fs::path temporary = dir / "config.json.tmp";
  fs::path victim = dir / "bashrc";
};

// Each case starts from a fresh configuration and plants something at the temporary name. The save
// must then leave the other file as it was, leave a regular file at the configuration path with
// the saved bytes, and leave nothing at the temporary name.
TEST_F(StoreLinksTest, SomethingPlantedAtTheTemporaryNameIsReplacedNotWrittenThrough) {
  const std::string kept = "alias ll='ls -l'\n";
  const struct {
    const char* name;
    std::function<void(const fs::path& temporary, const fs::path& victim)> plant;
    bool victimExists;
  } cases[] = {
      {"a link to a file", [](auto& t, auto& v) { fs::create_symlink(v, t); }, true},
      {"a dangling link", [](auto& t, auto& v) { fs::create_symlink(v, t); }, false},
      {"a hard link to a file", [](auto& t, auto& v) { fs::create_hard_link(v, t); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    fs::remove(victim);
    Store store = open_store();
    if (c.victimExists) write_file(victim, kept);
    c.plant(temporary, victim);

    auto saved = store.set_view_type(ViewType::Grid);
    ASSERT_TRUE(saved) << saved.error().message;
    if (c.victimExists) {
      EXPECT_EQ(read_file(victim), kept);
    } else {
      // A dangling link's target must not be created by the save.
      EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(read_file(path), settings_to_json(*saved));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
  }
}

TEST_F(StoreLinksTest, ANewConfigurationIsPrivateToItsOwner) {
  Store store = open_store();
  EXPECT_EQ(lstat_of(path).st_mode & 07777, 0600u);
}

// The inode and link count stay the same across saves, so the configuration is rewritten in place
// rather than replaced by a new file. That is why the other name sees each save.
TEST_F(StoreLinksTest, AHardLinkedConfigurationKeepsItsOtherNames) {
  Store store = open_store();
  const fs::path other = dir / "dotfiles-tavelin.json";
  fs::create_hard_link(path, other);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const ino_t inode = lstat_of(path).st_ino;

  // Shorter and longer than what is there: no old bytes may remain.
  for (const auto change : {&Store::clear_bindings, &Store::reset_to_defaults}) {
    // Calls each member function through its pointer on the same store.
    auto saved = (store.*change)();
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(lstat_of(path).st_ino, inode);
    EXPECT_EQ(lstat_of(path).st_nlink, 2u);
    EXPECT_EQ(lstat_of(path).st_mode & 07777, 0640u);
    EXPECT_EQ(read_file(other), settings_to_json(*saved));
    EXPECT_FALSE(fs::exists(temporary));
  }

  // An edit through the other name is still someone's edit: not saved over.
  Settings edited = store.settings();
  edited.sequences.pop_back();
  write_file(other, settings_to_json(edited));
  // The edit reaches the configuration's inode through the other name, so the store finds the file
  // changed and refuses, then reloads it.
  auto refused = store.set_view_type(ViewType::Compact);
  ASSERT_FALSE(refused);
  EXPECT_EQ(read_file(path), settings_to_json(edited));
  EXPECT_EQ(store.settings(), edited);
}

}  // namespace
}  // namespace tavelin
