/*
 * Tests Core's life around its configuration file: creating defaults on first start, setting aside
 * an unreadable file, ending with an alert when defaults cannot be written, adopting new settings
 * so the resolver sees new sequences before subscribers, and watching the folder with a settle
 * delay and a retry when it vanishes. It also covers a configuration reached through a symlink and
 * logging of rules a hand edit breaks. The fixture starts Core over a manual clock, a fake folder
 * watcher, fake dialogs and real POSIX files in a temporary home, with a fixed current time. A log
 * recorder captures every line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeFolderWatch.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "runtime/ChordText.hpp"
#include "runtime/Core.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Line = testing::LogRecorder::Line;

// 2024-05-17T08:03:09Z
const auto kMoment = std::chrono::system_clock::from_time_t(1715932989);

class CoreTest : public ::testing::Test {
 protected:
  // On failure the error is kept and null returned, so a test can check the message as well as the
  // alert and log it produced.
  std::shared_ptr<Core> start() {
    auto started = Core::start({.main = clock,
                                .folders = folders,
                                .dialogs = dialogs,
                                .files = files,
                                .path = path.string(),
                                .now = [] { return kMoment; }});
    if (!started) {
      failure = started.error();
      return nullptr;
    }
    return *started;
  }

  // What an editor does: write a new file beside the old one, rename it over.
  void editorSave(const std::string& bytes) {
    // Writing beside the file and renaming it over replaces the file as a whole, so the watcher
    // sees a change in the folder's entries rather than an in-place write.
    tavelin::testing::write_file(path.string() + ".swp", bytes);
    fs::rename(path.string() + ".swp", path);
  }

  tavelin::testing::TempDir home;
  // Creating this folder needs home/Library/Application Support to be a directory, which one test
  // breaks on purpose.
  fs::path folder = home / "Library/Application Support/Tavelin";
  fs::path path = folder / "config.json";
  testing::ManualClock clock;
  testing::FakeFolderWatch folders;
  testing::FakeDialogs dialogs;
  PosixFiles files;
  testing::LogRecorder log;
  std::optional<CoreError> failure;  // why the core could not start
};

TEST_F(CoreTest, FirstStartCreatesTheDefaultsAndSaysSo) {
  auto core = start();
  ASSERT_TRUE(core);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_FALSE(core->recoveredFrom());
  // On a fresh start the resolver's candidates are exactly the settings' sequences, 17 of them by
  // default.
  EXPECT_EQ(core->resolver().candidates(), core->settings().sequences);
  EXPECT_THAT(log.lines(),
              ElementsAre(Line{LogLevel::Info, "Config " + path.string() + " · 17 sequences · 0 global keys"}));
}

TEST_F(CoreTest, AnUnreadableFileIsSetAsideAndReplacedByTheDefaults) {
  fs::create_directories(folder);
  tavelin::testing::write_file(path, "not json");
  auto core = start();
  ASSERT_TRUE(core);

  // The set-aside name is the base name, ".broken-", the fixed moment in UTC with colons turned to
  // dashes, then ".json".
  const std::string aside = (folder / "config.broken-2024-05-17T08-03-09Z.json").string();
  EXPECT_EQ(core->recoveredFrom(), aside);
  EXPECT_EQ(tavelin::testing::read_file(aside), "not json");
  EXPECT_EQ(core->settings().sequences.size(), 17u);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  // The error line embeds the error's debug description, then the path it was moved to.
  EXPECT_THAT(lines[0].message, StartsWith("Config at " + path.string() + " could not be read: Parse(message: \"" +
                                           path.string() + " is not a Tavelin config: "));
  EXPECT_THAT(lines[0].message, ::testing::EndsWith("\"). Moved to " + aside + "."));
  EXPECT_EQ(lines[1], (Line{LogLevel::Info, "Config " + path.string() + " · 17 sequences · 0 global keys"}));

  // A second unreadable file in the same second keeps the first one set aside.
  tavelin::testing::write_file(path, "still not json");
  auto again = start();
  ASSERT_TRUE(again);
  // The first set-aside name is taken within the same second, so "-2" is appended and the earlier
  // copy stays untouched.
  EXPECT_EQ(again->recoveredFrom(), (folder / "config.broken-2024-05-17T08-03-09Z-2.json").string());
  EXPECT_EQ(tavelin::testing::read_file(aside), "not json");
}

// Nothing was there to set aside: the log says why the defaults could not be
// written, in one sentence, and the alert ends the run.
TEST_F(CoreTest, WhenTheDefaultsCannotBeWrittenTheLogSaysWhyAndTheProcessEnds) {
  fs::create_directories(home / "Library");
  // A plain file where a folder is expected makes creating the config folder fail with "Not a
  // directory".
  tavelin::testing::write_file(home / "Library/Application Support", "a file, not a folder");
  auto core = start();
  EXPECT_FALSE(core);
  // The failure message carries the OS error number; the log line below carries only its text.
  const std::string reason = "Could not create " + folder.string() + ": Not a directory (os error 20)";
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, reason);
  // The alert's body is the reason, a blank line, then the config path, and its only button is
  // Quit.
  EXPECT_THAT(dialogs.alerts, ElementsAre(testing::FakeDialogs::Alert{"Tavelin cannot save its configuration",
                                                                      reason + "\n\n" + path.string(), "Quit"}));
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Error, "Could not write the default configuration to " +
                                                                 path.string() + ": Not a directory."}));
}

// The same in a folder on a read-only file system (root ignores permission
// bits, so a read-only mount stands in for a folder the user may not write).
TEST_F(CoreTest, AFirstStartInAReadOnlyFolderSaysTheFolderIsReadOnly) {
  fs::create_directories(folder);
  // Mounting needs privilege, so the test is skipped where it fails.
  if (::mount("tavelin-test", folder.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  // Start runs while the mount is in place; the detach follows whatever the result.
  auto core = start();
  ::umount2(folder.c_str(), MNT_DETACH);
  EXPECT_FALSE(core);
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Error, "Could not write the default configuration to " +
                                                                 path.string() + ": Read-only file system."}));
  EXPECT_EQ(dialogs.alerts.size(), 1u);
}

TEST_F(CoreTest, AdoptHandsTheResolverNewSequencesBeforeAnySubscriberHears) {
  auto core = start();
  ASSERT_TRUE(core);
  core->resolver().press("w");
  std::vector<std::size_t> seen;
  // The subscriber records the resolver's candidate count at each delivery. The first delivery
  // comes at subscription, while "w" is typed, which gives 7.
  auto token = core->published().subscribe([&](const Settings&) { seen.push_back(core->resolver().candidates().size()); });

  auto changed = core->store().remove_sequence(core->settings().sequences.front().id);
  ASSERT_TRUE(changed);
  // Adopting settings with one sequence fewer clears what was typed before publishing, so the
  // second delivery sees all 16.
  core->adopt(*changed);
  EXPECT_THAT(seen, ElementsAre(7u, 16u));  // "w" narrowed the list; the new list cleared it
  EXPECT_EQ(core->resolver().typed(), "");

  // Same sequences: the resolver keeps what was typed.
  core->resolver().press("w");
  auto resized = core->store().set_main_window({700, 500});
  ASSERT_TRUE(resized);
  // Only the window size changed, so the sequences are equal and the typed "w" survives.
  core->adopt(*resized);
  EXPECT_EQ(core->resolver().typed(), "w");
}

TEST_F(CoreTest, EditsSettleForAMomentThenAreAdoptedOnce) {
  auto core = start();
  ASSERT_TRUE(core);
  // The watch is on the folder, not the file, since an editor's rename replaces the file.
  core->watchConfig();
  EXPECT_THAT(folders.watched, ElementsAre(folder.string()));
  int publications = 0;
  auto token = core->published().subscribe([&](const Settings&) { ++publications; });
  log.clear();

  Settings edited = core->settings();
  // Reversing keeps all 17 sequences; a change of order alone still counts as an edit.
  std::ranges::reverse(edited.sequences);  // only the order changes
  editorSave(settings_to_json(edited));
  // Traced: events at 0 and 0.1 s; by 0.39 s nothing new is adopted, by 0.41 s it is, so adoption
  // waits 0.3 s after the last event.
  folders.entriesChanged();
  clock.advance(0.1);
  folders.entriesChanged();
  clock.advance(0.29);
  // One publication is the delivery at subscription.
  EXPECT_EQ(publications, 1);
  clock.advance(0.02);
  EXPECT_EQ(publications, 2);
  EXPECT_EQ(core->settings(), edited);
  EXPECT_EQ(core->resolver().candidates(), edited.sequences);
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Info, "Config changed on disk · 17 sequences · 0 global keys"}));
  clock.advance(5);
  // Once adopted, nothing is re-read however long the clock runs.
  EXPECT_EQ(publications, 2);
}

TEST_F(CoreTest, TheApplicationsOwnSaveIsReloadedSilently) {
  auto core = start();
  ASSERT_TRUE(core);
  core->watchConfig();
  auto saved = core->store().set_view_type(ViewType::Grid);
  ASSERT_TRUE(saved);
  // After adopt the file on disk matches what is in force, so the folder event below neither
  // republishes nor logs.
  core->adopt(*saved);
  int publications = 0;
  auto token = core->published().subscribe([&](const Settings&) { ++publications; });
  log.clear();

  folders.entriesChanged();
  clock.advance(0.3);
  EXPECT_EQ(publications, 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CoreTest, AnUnreadableEditIsLoggedAndTheSettingsInForceStay) {
  auto core = start();
  ASSERT_TRUE(core);
  core->watchConfig();
  const Settings before = core->settings();
  log.clear();
  // Unlike at start, an unreadable edit is logged at Default level and left in place; the settings
  // in force stay.
  editorSave("{");
  folders.entriesChanged();
  clock.advance(0.3);
  EXPECT_EQ(core->settings(), before);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Default);
  EXPECT_THAT(lines[0].message, StartsWith("Config changed on disk but could not be read: " + path.string() +
                                           " is not a Tavelin config: "));
  EXPECT_EQ(tavelin::testing::read_file(path), "{");  // nothing is set aside while running

  // An explicit reload of the same file fails and logs that the change was refused.
  auto reloaded = core->reload();
  ASSERT_FALSE(reloaded);
  EXPECT_THAT(log.lines().back().message, StartsWith("Config change refused: "));
}

TEST_F(CoreTest, AVanishedFolderIsWatchedUntilItComesBackAndItsFileIsAdopted) {
  auto core = start();
  ASSERT_TRUE(core);
  core->watchConfig();
  fs::remove_all(folder);
  // The fake refuses every watch with ENOENT until this is reset.
  folders.refuseWith = ENOENT;
  folders.folderDeleted();
  EXPECT_FALSE(folders.isWatching());
  // Retries come one second apart: one watch call at 0.99 s, a second at 1.0 s.
  clock.advance(0.99);
  EXPECT_EQ(folders.watched.size(), 1u);
  clock.advance(0.01);
  EXPECT_EQ(folders.watched.size(), 2u);
  const Line refused{LogLevel::Default,
                     "Config directory " + folder.string() + " cannot be watched: No such file or directory"};
  EXPECT_TRUE(log.has(refused.level, refused.message));
  EXPECT_FALSE(core->watcher()->isWatching());
  clock.advance(10);
  // Ten more seconds add ten attempts, yet the refusal is logged only once.
  EXPECT_EQ(folders.watched.size(), 12u);  // trying every second
  EXPECT_EQ(std::ranges::count(log.lines(), refused), 1);

  // The folder comes back holding an edit made while nothing watched it.
  fs::create_directories(folder);
  Settings edited = core->settings();
  edited.sequences.pop_back();
  editorSave(settings_to_json(edited));
  folders.refuseWith.reset();
  log.clear();
  // The next retry succeeds and logs that the folder is watched again; 0.3 s later the edit made
  // while unwatched is read and adopted.
  clock.advance(1.0);
  EXPECT_TRUE(core->watcher()->isWatching());
  clock.advance(0.3);
  EXPECT_EQ(core->settings(), edited);
  EXPECT_THAT(log.lines(),
              ElementsAre(Line{LogLevel::Info, "Config directory " + folder.string() + " is watched again."},
                          Line{LogLevel::Info, "Config changed on disk · 16 sequences · 0 global keys"}));
  clock.advance(10);
  // Once watching resumes, retries stop: ten more seconds add no call.
  EXPECT_EQ(folders.watched.size(), 13u);
}

// A configuration linked into a dotfiles folder is edited there: the edit is
// taken in, so the next save builds on it instead of being refused, and the
// save goes through the link. Pointing the link elsewhere moves the watch.
TEST_F(CoreTest, ALinkedConfigurationIsWatchedWhereItsFileLivesAndSavedThroughTheLink) {
  const fs::path dotfiles = home / "dotfiles";
  const fs::path real = dotfiles / "tavelin.json";
  fs::create_directories(dotfiles);
  fs::create_directories(folder);
  tavelin::testing::write_file(real, settings_to_json(default_settings()));
  fs::create_symlink(real, path);
  auto core = start();
  ASSERT_TRUE(core);
  core->watchConfig();
  // Both the folder holding the link and the folder holding its target are watched, because an
  // editor replaces the target in its own folder.
  EXPECT_TRUE(folders.isWatching(folder.string()));
  EXPECT_TRUE(folders.isWatching(dotfiles.string()));

  // An editor saves the file in the dotfiles folder.
  Settings edited = core->settings();
  edited.sequences.pop_back();
  tavelin::testing::write_file(dotfiles / "tavelin.json.swp", settings_to_json(edited));
  fs::rename(dotfiles / "tavelin.json.swp", real);
  folders.deliverTo(dotfiles.string(), {.entriesChanged = true});
  clock.advance(0.3);
  EXPECT_EQ(core->settings(), edited);

  // The save starts from the adopted edit, 16 sequences, and writes through the link, so the link
  // stays and its target holds the saved JSON.
  auto saved = core->store().set_view_type(ViewType::Grid);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->sequences.size(), 16u);
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(tavelin::testing::read_file(real), settings_to_json(*saved));

  // The link now points into another folder: that one is watched instead.
  const fs::path elsewhere = home / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(real, elsewhere / "tavelin.json");
  fs::remove(path);
  fs::create_symlink(elsewhere / "tavelin.json", path);
  // An event in the link's folder makes Core read the link again, so the watch moves to the new
  // target's folder and drops the old one.
  folders.deliverTo(folder.string(), {.entriesChanged = true});
  clock.advance(0.3);
  EXPECT_TRUE(folders.isWatching(elsewhere.string()));
  EXPECT_FALSE(folders.isWatching(dotfiles.string()));
}

TEST_F(CoreTest, WhatTheStoreWouldRefuseInAHandEditIsLoggedAndStillLoaded) {
  Settings edited = default_settings();
  // A sequence keyed by a bare "w" while other sequences start with "w", plus a hotkey without
  // modifiers, are what the store would refuse.
  edited.sequences.push_back({"hand", "w", "Hand-made prefix", {KeyAction::Command{"true"}}});
  edited.activation_hotkey = {49, 0};
  fs::create_directories(folder);
  tavelin::testing::write_file(path, settings_to_json(edited));
  auto core = start();
  ASSERT_TRUE(core);
  EXPECT_EQ(core->settings(), edited);
  std::vector<Line> problems;
  // Expected lines come from settings_problems with the same spelling, each prefixed "Config
  // problem: " at Default level, after the summary line.
  for (const CoreError& problem : settings_problems(edited, kChordSpelling)) {
    problems.push_back({LogLevel::Default, "Config problem: " + problem.message});
  }
  ASSERT_EQ(problems.size(), 2u);  // the chord, and "w" before the "w…" sequences
  EXPECT_THAT(problems[0].message, HasSubstr("must include Ctrl, Alt or Super"));
  std::vector<Line> expected{{LogLevel::Info, "Config " + path.string() + " · 18 sequences · 0 global keys"}};
  expected.insert(expected.end(), problems.begin(), problems.end());
  EXPECT_EQ(log.lines(), expected);

  // The same on every later reading of the file.
  core->watchConfig();
  // Dropping the hand-made sequence leaves only the chord problem, logged after the change line.
  edited.sequences.pop_back();
  editorSave(settings_to_json(edited));
  log.clear();
  folders.entriesChanged();
  clock.advance(0.3);
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Info, "Config changed on disk · 17 sequences · 0 global keys"},
                                       problems[0]));
  log.clear();
  // A reload of the unchanged file logs the remaining problem but no summary.
  ASSERT_TRUE(core->reload());
  EXPECT_THAT(log.lines(), ElementsAre(problems[0]));
}

TEST(CoreMessages, ErrorsDescribeThemselves) {
  const CoreError error{CoreError::Kind::Parse, "a \"b\" \\ c\nd"};
  EXPECT_EQ(humanMessage(error), error.message);
  // The debug description escapes quotes, backslashes and newlines.
  EXPECT_EQ(debugDescription(error), "Parse(message: \"a \\\"b\\\" \\\\ c\\nd\")");
  EXPECT_EQ(setAsidePath("/x/config.json", kMoment), "/x/config.broken-2024-05-17T08-03-09Z.json");
  // A ".json" extension is replaced and a missing one is added, so both paths give the same
  // set-aside name.
  EXPECT_EQ(setAsidePath("/x/config", kMoment), "/x/config.broken-2024-05-17T08-03-09Z.json");
}

}  // namespace
}  // namespace tavelin::app
