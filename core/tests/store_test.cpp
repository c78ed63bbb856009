/*
 * Exercises the configuration Store end to end against a real file in a fresh temporary folder.
 * Opening creates defaults, each edit is validated and then saved, and a refused or failed edit
 * leaves both the in-memory settings and the file byte for byte as before. Small builders make
 * sequences and global keys whose action defaults to a runnable command, so a case trips only on
 * the field it names. Most tests change the store, then compare store.settings() with
 * read_file(path) or with a second Store::open of the same path, which shows what was actually
 * written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tavelin/core.hpp>

#include <functional>

#include "temp_dir.hpp"

namespace tavelin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;
using Kind = CoreError::Kind;

// Builds a KeySequence whose default command is non-blank, so validation only objects to the keys
// or description a test sets.
KeySequence sequence(std::string id, std::string keys, std::string description,
                     KeyAction action = {KeyAction::Command{"true"}}) {
  return {std::move(id), std::move(keys), std::move(description), std::move(action)};
}

// Builds a GlobalKey the same way; key_code and modifiers pass through untouched, so tests choose
// raw numbers.
GlobalKey global_key(std::string id, std::uint32_t key_code, std::uint32_t modifiers, std::string description,
                     KeyAction action = {KeyAction::Command{"true"}}) {
  return {std::move(id), key_code, modifiers, std::move(description), std::move(action)};
}

// Collects the key strings in stored order, so tests can assert ordering with ElementsAre or
// is_sorted.
std::vector<std::string> keys_of(const std::vector<KeySequence>& sequences) {
  std::vector<std::string> keys;
  for (const auto& s : sequences) keys.push_back(s.keys);
  return keys;
}

class StoreTest : public ::testing::Test {
 protected:
  // Opens the config at path and prints the error text when opening fails, so a broken setup names
  // its cause in the test output.
  Store open_store() {
    auto store = Store::open(path);
    EXPECT_TRUE(store) << store.error().message;
    return std::move(*store);
  }

  TempDir dir;
  // The Tavelin folder does not exist yet, so every open through the fixture also has to create
  // the parent directory.
  fs::path path = dir / "Tavelin/config.json";
};

TEST_F(StoreTest, OpeningAMissingFileCreatesTheDefaultsInBuildOrder) {
  Store store = open_store();
  // The file is written on the first open, not on the first edit.
  EXPECT_TRUE(fs::is_regular_file(path));
  // No .tmp sibling is left behind: the save goes through a temporary file that is moved into
  // place.
  EXPECT_FALSE(fs::exists(dir / "Tavelin/config.json.tmp"));
  // Defaults come out in the order they are built, which is not sorted ("wh" comes before "wc").
  EXPECT_THAT(keys_of(store.sequences()),
              ::testing::ElementsAre("c", "f", "m", "n", "s", "e", "qq", "d", "tl", "th", "wh", "wl", "wk", "wj",
                                     "wm", "wc", "wn"));
  // The file holds exactly settings_to_json of the settings, so any change in the serializer's
  // output shows here.
  EXPECT_EQ(read_file(path), settings_to_json(store.settings()));

  // A second open reads the file just written and reports the same path string.
  auto again = Store::open(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->settings(), store.settings());
  EXPECT_EQ(again->path(), path.string());
}

TEST_F(StoreTest, AFileThatCannotBeReadIsRefusedAndLeftUntouched) {
  struct Case {
    const char* name;
    std::string bytes;
    Kind kind;
    std::string message_prefix;
  };
  // Malformed UTF-8 is an Io error, while bad JSON, including an empty file, is a Parse error.
  const Case cases[] = {
      {"truncated", "{", Kind::Parse, path.string() + " is not a Tavelin config: "},
      {"not utf-8", "{\"sequences\": \"\xff\xfe\"}", Kind::Io,
       "Could not read " + path.string() + ": stream did not contain valid UTF-8"},
      {"empty", "", Kind::Parse, path.string() + " is not a Tavelin config: "},
  };
  fs::create_directories(path.parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path, c.bytes);
    auto store = Store::open(path);
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().kind, c.kind);
    EXPECT_THAT(store.error().message, ::testing::StartsWith(c.message_prefix));
    // The bytes read back are the ones written: a refused file is never replaced with defaults.
    EXPECT_EQ(read_file(path), c.bytes);
  }

  fs::remove(path);
  // A directory at the config path fails with the OS error text and is left in place.
  fs::create_directory(path);
  auto store = Store::open(path);
  ASSERT_FALSE(store);
  EXPECT_EQ(store.error(), (CoreError{Kind::Io, "Could not read " + path.string() + ": Is a directory (os error 21)"}));
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(StoreTest, EveryRefusalCarriesItsMessageAndChangesNothing) {
  Store store = open_store();
  // Adds one global key first, so the chord cases below have something to collide with.
  ASSERT_TRUE(store.upsert_global_key(global_key("g1", 17, control_key | option_key, "List in terminal")));
  const Settings before = store.settings();
  // Snapshots both the settings and the raw file, so each refusal can be checked against both.
  const std::string file_before = read_file(path);

  using Change = std::function<Store::Result(Store&)>;
  struct Case {
    const char* name;
    Change change;
    Kind kind;
    std::string message;
  };
  const KeyAction toggle{KeyAction::App{{AppAction::Toggle{}}}};
  // Some cases break two rules, which pins the order of checks. In "keys empty after trim" the
  // description is empty too, but the keys message wins. In "command blank" the keys contain a
  // tab, yet the action is reported, so payloads are checked before key characters. "removing the
  // fallback" passes the default terminal's id in lower case and is still refused under the
  // fallback rule rather than as not found.
  const Case cases[] = {
      {"keys empty after trim", [](Store& s) { return s.upsert_sequence(sequence("n1", " \t ", "")); },
       Kind::Invalid, "A sequence needs at least one key."},
      {"description empty", [](Store& s) { return s.upsert_sequence(sequence("n1", "zz", "\u00a0", {})); },
       Kind::Invalid, "A sequence needs a description."},
      {"command blank",
       [](Store& s) { return s.upsert_sequence(sequence("n1", "a\tb", "Blank", {KeyAction::Command{"   "}})); },
       Kind::Invalid, "The command action has nothing to run."},
      {"script blank",
       [](Store& s) { return s.upsert_sequence(sequence("n1", "zz", "S", {KeyAction::AppleScript{"\n"}})); },
       Kind::Invalid, "The applescript action has nothing to run."},
      {"terminal blank",
       [](Store& s) { return s.upsert_sequence(sequence("n1", "zz", "T", {KeyAction::TerminalCommand{""}})); },
       Kind::Invalid, "The terminal action has nothing to run."},
      {"app blank",
       [](Store& s) {
         // An Open app action whose target is only a space counts as blank, like the other
         // payloads once trimmed.
         return s.upsert_sequence(sequence("n1", "zz", "A", {KeyAction::App{{AppAction::Open{" "}}}}));
       },
       Kind::Invalid, "The app action has nothing to run."},
      {"tab in keys", [](Store& s) { return s.upsert_sequence(sequence("n1", "a\tb", "Tab")); }, Kind::Invalid,
       "'\t' cannot be typed into a sequence."},
      {"euro in keys", [](Store& s) { return s.upsert_sequence(sequence("n1", "a€", "Euro")); }, Kind::Invalid,
       "'€' cannot be typed into a sequence."},
      {"same keys", [](Store& s) { return s.upsert_sequence(sequence("n1", "wh", "Other")); }, Kind::Duplicate,
       "'wh' is already Window: Move Left."},
      {"new keys are a prefix", [](Store& s) { return s.upsert_sequence(sequence("n1", " w ", "W")); },
       Kind::Duplicate, "'w' would fire before 'wc' (Window: Center Horizontally) could be typed."},  // the first in stored order decides
      {"existing keys are a prefix", [](Store& s) { return s.upsert_sequence(sequence("n1", "whx", "X")); },
       Kind::Duplicate, "'wh' (Window: Move Left) would fire before 'whx' could be typed."},
      {"shift alone", [](Store& s) { return s.upsert_global_key(global_key("n2", 0, shift_key, "")); },
       Kind::Invalid,
       "A hotkey must include ⌘, ⌥ or ⌃ — without one it takes an ordinary keystroke away from every app."},
      {"modifier key", [](Store& s) { return s.upsert_global_key(global_key("n2", 58, option_key, "Opt")); },
       Kind::Invalid, "Press a key alongside the modifiers."},
      {"global description empty", [](Store& s) { return s.upsert_global_key(global_key("n2", 0, cmd_key, " ")); },
       Kind::Invalid, "A global key needs a description."},
      {"global payload", [=](Store& s) {
         // A global key's action goes through the same payload check as a sequence's and gets the
         // same message.
         return s.upsert_global_key(global_key("n2", 0, cmd_key, "P", {KeyAction::Command{"\t"}}));
       },
       Kind::Invalid, "The command action has nothing to run."},
      {"chord taken", [](Store& s) { return s.upsert_global_key(global_key("n2", 17, 6144, "Again")); },
       Kind::Duplicate, "⌃⌥T is already List in terminal."},
      {"activation chord", [=](Store& s) { return s.upsert_global_key(global_key("n2", 49, 2048, "Up", toggle)); },
       Kind::Duplicate, "⌥Space opens the Tavelin window."},
      {"activation without modifier", [](Store& s) { return s.set_activation_hotkey({49, shift_key}); },
       Kind::Invalid,
       "A hotkey must include ⌘, ⌥ or ⌃ — without one it takes an ordinary keystroke away from every app."},
      {"replace with a bad chord",
       [](Store& s) {
         // Replacing the whole settings validates them too, so a bad activation chord is refused
         // here as it is by set_activation_hotkey.
         Settings next = default_settings();
         next.activation_hotkey = {56, cmd_key};
         return s.replace(next);
       },
       Kind::Invalid, "Press a key alongside the modifiers."},
      {"main window too narrow", [](Store& s) { return s.set_main_window({299, 400}); }, Kind::Invalid,
       "The main window cannot be smaller than 300×200."},
      {"main window not a number", [](Store& s) { return s.set_main_window({std::nan(""), 400}); },
       Kind::Invalid, "The main window cannot be smaller than 300×200."},
      {"remove missing sequence", [](Store& s) { return s.remove_sequence("nope"); }, Kind::NotFound,
       "That sequence is no longer in the config."},
      {"remove missing global key", [](Store& s) { return s.remove_global_key("nope"); }, Kind::NotFound,
       "That global key is no longer in the config."},
      {"empty bundle id", [](Store& s) { return s.add_terminal("   "); }, Kind::Invalid,
       "A terminal is found by its desktop entry id, and this one is empty."},
      {"bundle id with a space", [](Store& s) { return s.set_default_terminal(" my term "); }, Kind::Invalid,
       "\"my term\" is not a desktop entry id — they never contain spaces."},
      {"removing the fallback", [](Store& s) { return s.remove_terminal("com.apple.terminal"); }, Kind::Invalid,
       "The system's default terminal stays on the list: it is the fallback, where terminal actions go when the "
       "terminal you chose is missing."},
  };
  // Every case runs on the same store, so a refusal that still changed something would also
  // disturb the cases after it. The NaN width gets the same size message, so NaN cannot slip past
  // the minimum check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = c.change(store);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), (CoreError{c.kind, c.message}));
    EXPECT_EQ(store.settings(), before);
    EXPECT_EQ(read_file(path), file_before);
  }
}

// A front end that writes chords its own way gets its spelling in every
// sentence about a chord, so no refusal mixes two spellings.
TEST_F(StoreTest, RefusalsWriteChordsWithTheSpellingTheStoreWasOpenedWith) {
  // The display callback replaces the built-in rendering of a chord, and required_modifiers
  // replaces the list of modifier names in the missing-modifier rule.
  const ChordSpelling spelling{.display = [](std::uint32_t key_code, std::uint32_t modifiers) {
                                 return "<" + std::to_string(key_code) + "/" + std::to_string(modifiers) + ">";
                               },
                               .required_modifiers = "M1 or M2"};
  auto store = Store::open(path, spelling);
  ASSERT_TRUE(store) << store.error().message;
  const KeyAction toggle{KeyAction::App{{AppAction::Toggle{}}}};
  const std::string rule =
      "A hotkey must include M1 or M2 — without one it takes an ordinary keystroke away from every app.";
  // This is the same colliding key as in the previous test, so the expected messages differ only
  // in spelling.
  ASSERT_TRUE(store->upsert_global_key(global_key("g1", 17, control_key | option_key, "List in terminal")));

  EXPECT_EQ(store->upsert_global_key(global_key("n2", 17, 6144, "Again")).error().message,
            "<17/6144> is already List in terminal.");
  EXPECT_EQ(store->upsert_global_key(global_key("n2", 49, 2048, "Up", toggle)).error().message,
            "<49/2048> opens the Tavelin window.");
  EXPECT_EQ(store->upsert_global_key(global_key("n2", 0, shift_key, "Shifted")).error().message, rule);
  EXPECT_EQ(store->set_activation_hotkey({49, shift_key}).error().message, rule);

  // Builds settings the store would refuse: an activation chord with no modifiers, and a global
  // key listed twice.
  Settings edited = store->settings();
  edited.activation_hotkey = {49, 0};
  edited.global_keys.push_back(edited.global_keys.front());
  std::vector<std::string> problems;
  // settings_problems takes the same spelling and returns a list, so both expected messages are
  // searched for in it.
  for (const CoreError& problem : settings_problems(edited, spelling)) problems.push_back(problem.message);
  EXPECT_THAT(problems, ::testing::Contains(rule));
  // The repeated key is named by its chord in the custom spelling, followed by its description in
  // parentheses.
  EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("<17/6144> (List in terminal)")));
}

TEST_F(StoreTest, ChangesAreTrimmedSortedAndKeepTheirOwnId) {
  Store store = open_store();
  // The keys and description are padded to show that they get trimmed.
  auto saved = store.upsert_sequence(sequence("new", "  zq ", " Left ", {KeyAction::Command{" date "}}));
  ASSERT_TRUE(saved) << saved.error().message;
  const auto& stored = *std::ranges::find(saved->sequences, std::string("new"), &KeySequence::id);
  EXPECT_EQ(stored.keys, "zq");
  EXPECT_EQ(stored.description, "Left");
  EXPECT_EQ(stored.action, (KeyAction{KeyAction::Command{" date "}}));  // the payload is stored as given

  // Editing "wh" into "wx" under its own id conflicts with nothing.
  KeySequence left = *std::ranges::find(saved->sequences, std::string("wh"), &KeySequence::keys);
  // Keeping left.id makes this an edit of the stored "wh" entry rather than a new sequence.
  left.keys = "wx";
  saved = store.upsert_sequence(left);
  ASSERT_TRUE(saved) << saved.error().message;
  // The count is 17 defaults plus "new": the edit replaced "wh" instead of adding an entry.
  EXPECT_EQ(saved->sequences.size(), 18u);
  ASSERT_TRUE(store.upsert_sequence(sequence("é", "wé", "Accented")));
  // "Wh" is accepted because the old "wh" is now "wx".
  ASSERT_TRUE(store.upsert_sequence(sequence("W", "Wh", "Capital")));

  const auto keys = keys_of(store.sequences());
  // The keys stay sorted after every upsert, unlike the build order a first open writes.
  EXPECT_TRUE(std::ranges::is_sorted(keys)) << ::testing::PrintToString(keys);
  EXPECT_EQ(keys.front(), "Wh");  // byte order: capitals first
  EXPECT_EQ(keys.back(), "zq");   // "wé" sorts after "wx" by its UTF-8 bytes
  EXPECT_EQ(keys[keys.size() - 2], "wé");

  // These descriptions differ only in case and accent, to pin how global keys are ordered.
  ASSERT_TRUE(store.upsert_global_key(global_key("b", 1, cmd_key, "beta")));
  ASSERT_TRUE(store.upsert_global_key(global_key("a", 2, cmd_key, "Alpha")));
  ASSERT_TRUE(store.upsert_global_key(global_key("c", 3, cmd_key, "ÉCLAIR")));
  ASSERT_TRUE(store.upsert_global_key(global_key("d", 4, cmd_key, "alpha")));
  std::vector<std::string> ids;
  for (const auto& k : store.global_keys()) ids.push_back(k.id);
  EXPECT_THAT(ids, ::testing::ElementsAre("a", "d", "b", "c"));  // stable among equals, "é" after "b"

  // Reopening from disk gives the same settings, so the sorted order is what was saved.
  auto reread = Store::open(path);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->settings(), store.settings());
}

TEST_F(StoreTest, ReloadTakesAHandEditedFileInItsOwnOrder) {
  Store store = open_store();
  Settings edited = store.settings();
  // The hand edit reverses the sequences and adds a prefix of every w-sequence, both of which
  // upsert would have sorted away or refused.
  std::ranges::reverse(edited.sequences);
  edited.sequences.push_back(sequence("hand", "w", "Hand-made prefix"));  // the store would refuse this
  write_file(path, settings_to_json(edited));

  // reload adopts the file as written, neither sorting nor validating it.
  auto reloaded = store.reload();
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(*reloaded, edited);
  EXPECT_EQ(store.settings(), edited);

  write_file(path, "{ not json");
  // A reload that fails to parse keeps the previous settings in memory.
  EXPECT_FALSE(store.reload());
  EXPECT_EQ(store.settings(), edited);
}

TEST_F(StoreTest, ResetAndClear) {
  Store store = open_store();
  // Changes every setting that reset should restore, then adds a terminal and a global key.
  ASSERT_TRUE(store.set_main_window({800, 500}));
  ASSERT_TRUE(store.set_settings_window({1.5, 2.25}));
  ASSERT_TRUE(store.set_view_type(ViewType::Grid));
  ASSERT_TRUE(store.set_appearance(Appearance::Dark));
  ASSERT_TRUE(store.add_terminal("net.kovidgoyal.kitty"));
  ASSERT_TRUE(store.upsert_global_key(global_key("g", 0, cmd_key, "A")));

  // clear_bindings empties both binding lists and keeps other settings such as view type and
  // terminal.
  auto cleared = store.clear_bindings();
  ASSERT_TRUE(cleared);
  EXPECT_TRUE(cleared->sequences.empty());
  EXPECT_TRUE(cleared->global_keys.empty());
  EXPECT_EQ(cleared->view_type, ViewType::Grid);
  EXPECT_EQ(cleared->terminal, "net.kovidgoyal.kitty");

  // reset_to_defaults restores the default windows, view, appearance and terminal, and drops added
  // terminals. It rebuilds the 17 default sequences in sorted order.
  auto reset = store.reset_to_defaults();
  ASSERT_TRUE(reset);
  Settings expected = default_settings();
  EXPECT_EQ(reset->main_window, expected.main_window);
  EXPECT_EQ(reset->settings_window, expected.settings_window);
  EXPECT_EQ(reset->view_type, ViewType::Compact);
  EXPECT_EQ(reset->appearance, Appearance::System);
  EXPECT_EQ(reset->terminal, "com.apple.Terminal");
  EXPECT_TRUE(reset->added_terminals.empty());
  EXPECT_TRUE(std::ranges::is_sorted(keys_of(reset->sequences)));
  EXPECT_EQ(reset->sequences.size(), 17u);
  // A 300×200 window is accepted, so the minimum in the refusal message is inclusive.
  EXPECT_TRUE(store.set_main_window({300, 200}));
}

TEST_F(StoreTest, ExportWritesThroughItsOwnTemporaryFileAndImportOnlyPreviews) {
  Store store = open_store();
  const fs::path backup = dir / "x/backup.txt";
  // The folder x does not exist yet, so export has to create it.
  ASSERT_TRUE(store.export_to(backup));
  EXPECT_EQ(read_file(backup), settings_to_json(store.settings()));
  // The temporary name swaps the .txt extension for .json.tmp instead of adding to the file name.
  EXPECT_FALSE(fs::exists(dir / "x/backup.json.tmp"));

  // With its temporary path taken by a folder the export cannot even begin,
  // which shows the name it writes through.
  fs::create_directories(dir / "x/backup.json.tmp");
  // A directory at that temporary name makes the export fail with "Could not write" and the
  // temporary path.
  auto blocked = store.export_to(backup);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().message,
            "Could not write " + (dir / "x/backup.json.tmp").string() + ": Is a directory (os error 21)");

  Settings other = default_settings();
  other.terminal = "org.alacritty";
  write_file(dir / "other.json", settings_to_json(other));
  // preview_import parses another file and returns its settings without applying them; the default
  // terminal changes only once replace is called.
  auto preview = store.preview_import(dir / "other.json");
  ASSERT_TRUE(preview);
  EXPECT_EQ(*preview, other);
  EXPECT_EQ(store.default_terminal(), "com.apple.Terminal");
  ASSERT_TRUE(store.replace(*preview));
  EXPECT_EQ(store.default_terminal(), "org.alacritty");

  // A missing import file is an error, not an empty preview.
  auto missing = store.preview_import(dir / "none.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message,
            "Could not read " + (dir / "none.json").string() + ": No such file or directory (os error 2)");
}

TEST_F(StoreTest, AFailedRenameLeavesThePreviousConfiguration) {
  Store store = open_store();
  const Settings before = store.settings();
  // Puts a non-empty directory where the config was, so the final move of the save cannot succeed.
  fs::remove(path);
  fs::create_directories(path / "inside");

  auto result = store.set_view_type(ViewType::List);
  ASSERT_FALSE(result);
  // When saving fails, the edit is dropped from memory too, and settings() still equals the
  // snapshot.
  EXPECT_EQ(result.error(), (CoreError{Kind::Io, "Could not save " + path.string() + ": Is a directory (os error 21)"}));
  EXPECT_EQ(store.settings(), before);
  // The blocking directory and its contents survive the failed save.
  EXPECT_TRUE(fs::is_directory(path / "inside"));
}

TEST_F(StoreTest, AFolderThatCannotBeCreatedIsReported) {
  // A plain file sits where a folder is needed, so the config's parent folder cannot be created.
  write_file(dir / "file", "x");
  const fs::path blocked = dir / "file/sub/config.json";
  auto store = Store::open(blocked);
  ASSERT_FALSE(store);
  // The error names the parent folder of the config and carries the OS text.
  EXPECT_EQ(store.error(),
            (CoreError{Kind::Io, "Could not create " + (dir / "file/sub").string() + ": Not a directory (os error 20)"}));
}

TEST_F(StoreTest, ALinkedConfigurationKeepsItsLink) {
  const fs::path real = dir / "dotfiles/tavelin.json";
  fs::create_directories(real.parent_path());
  write_file(real, settings_to_json(default_settings()));
  fs::create_directories(path.parent_path());
  // The config path is a relative symlink into another folder holding the real file.
  fs::create_symlink("../dotfiles/tavelin.json", path);

  Store store = open_store();
  // After a save the path is still a link and the new content is in the target file, so the save
  // writes to the target rather than replacing the link.
  ASSERT_TRUE(store.set_view_type(ViewType::Grid));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(read_file(real), settings_to_json(store.settings()));
}

// Pins the exact string core_version returns.
TEST(StoreVersion, IsTheLibrarysOwn) { EXPECT_EQ(core_version(), "2.7.1"); }

}  // namespace
}  // namespace tavelin
