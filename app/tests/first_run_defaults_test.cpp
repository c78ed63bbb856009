// The defaults a first start writes on this desktop, and how applications
// are named wherever the settings show them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <tavelin/store.hpp>

#include "controllers/FirstRunDefaults.hpp"
#include "controllers/settings/ApplicationNames.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeFolderWatch.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "runtime/Core.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Line = testing::LogRecorder::Line;

class FakeRoles final : public ApplicationRoles {
 public:
  std::map<std::string, std::string> filled;  // bundle id -> entry id
  mutable int questions = 0;
  std::optional<std::string> entryIdFilling(const std::string& bundleId) const override {
    ++questions;
    const auto found = filled.find(bundleId);
    if (found == filled.end()) return std::nullopt;
    return found->second;
  }
};

const std::map<std::string, std::string> everyRole{
    {"com.apple.Safari", "firefox-esr"},         {"com.apple.finder", "org.gnome.Nautilus"},
    {"com.apple.mail", "thunderbird"},           {"com.apple.TextEdit", "org.gnome.gedit"},
    {"com.apple.calculator", "galculator"},      {"com.apple.Notes", "xpad"},
};

const KeySequence* withKeys(const Settings& settings, std::string_view keys) {
  const auto found = std::ranges::find(settings.sequences, keys, &KeySequence::keys);
  return found == settings.sequences.end() ? nullptr : &*found;
}

KeyAction opening(std::string identifier) {
  return KeyAction{KeyAction::App{AppAction{AppAction::Open{std::move(identifier)}}}};
}

// Everything but the role applications (each bound to one letter), ids
// aside: they are made afresh each time.
Settings withoutRoles(Settings settings) {
  std::erase_if(settings.sequences, [](const KeySequence& s) { return s.keys.size() == 1 && s.keys != "d"; });
  for (KeySequence& sequence : settings.sequences) sequence.id.clear();
  return settings;
}

TEST(FirstRunDefaults, EachRoleNamesTheEntryThatFillsItHere) {
  testing::LogRecorder log;
  FakeRoles roles;
  roles.filled = everyRole;
  const Settings settings = firstRunDefaults(roles);

  struct Case {
    const char* keys;
    const char* description;
    const char* entry;
  };
  const Case cases[] = {{"s", "Web browser", "firefox-esr"}, {"f", "Files", "org.gnome.Nautilus"},
                        {"m", "Mail", "thunderbird"},        {"e", "Text editor", "org.gnome.gedit"},
                        {"c", "Calculator", "galculator"},   {"n", "Notes", "xpad"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const KeySequence* sequence = withKeys(settings, c.keys);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->description, c.description);
    EXPECT_EQ(sequence->action, opening(c.entry));
  }
  // Window moves, commands, the toggle and every other setting as before.
  EXPECT_EQ(withoutRoles(settings), withoutRoles(default_settings()));
  EXPECT_EQ(settings.sequences.size(), default_settings().sequences.size());
  EXPECT_EQ(settings.terminal, default_settings().terminal);
  EXPECT_THAT(log.lines(), IsEmpty());
  // What it writes is a configuration the store accepts as it is.
  EXPECT_THAT(settings_problems(settings), IsEmpty());
}

TEST(FirstRunDefaults, ARoleNothingFillsIsLeftOutAndSaidOnce) {
  testing::LogRecorder log;
  FakeRoles roles;
  roles.filled = everyRole;
  roles.filled.erase("com.apple.calculator");
  roles.filled.erase("com.apple.Notes");
  const Settings settings = firstRunDefaults(roles);

  EXPECT_EQ(withKeys(settings, "c"), nullptr);
  EXPECT_EQ(withKeys(settings, "n"), nullptr);
  ASSERT_NE(withKeys(settings, "s"), nullptr);
  EXPECT_EQ(settings.sequences.size(), default_settings().sequences.size() - 2);
  EXPECT_THAT(log.lines(),
              ElementsAre(Line{LogLevel::Info, "The first defaults leave out what no application on this desktop "
                                               "does: Calculator, Notes."}));
}

// A first start writes the fitted defaults; a file already there, naming
// the other system's ids, is read as it is and the roles are not asked for.
TEST(FirstRunDefaults, OnlyAFirstStartAsksForTheRoles) {
  testing::ManualClock clock;
  testing::FakeFolderWatch folders;
  testing::FakeDialogs dialogs;
  PosixFiles files;
  FakeRoles roles;
  roles.filled = everyRole;
  const auto start = [&](const std::filesystem::path& path) {
    return Core::start({.main = clock, .folders = folders, .dialogs = dialogs, .files = files, .path = path.string(),
                        .defaults = [&roles] { return firstRunDefaults(roles); }})
        .value();
  };

  tavelin::testing::TempDir fresh;
  const auto first = start(fresh / "config.json");
  EXPECT_EQ(withKeys(first->settings(), "s")->action, opening("firefox-esr"));
  const auto written = Store::open(fresh / "config.json");
  ASSERT_TRUE(written);
  EXPECT_EQ(withKeys(written->settings(), "s")->action, opening("firefox-esr"));

  tavelin::testing::TempDir existing;
  ASSERT_TRUE(Store::open(existing / "config.json"));  // the portable defaults, com.apple ids and all
  roles.questions = 0;
  const auto later = start(existing / "config.json");
  EXPECT_EQ(roles.questions, 0);
  EXPECT_EQ(withKeys(later->settings(), "s")->action, opening("com.apple.Safari"));
  EXPECT_EQ(withoutRoles(later->settings()), withoutRoles(default_settings()));
}

TEST(ApplicationNames, AnInstalledEntrysNameIsShownForItsIdOrPath) {
  testing::FakeDesktop desktop;
  desktop.install("debian-xterm", "/usr/share/applications/debian-xterm.desktop");
  desktop.install("com.apple.Safari", "/usr/share/applications/firefox-esr.desktop");
  desktop.applicationNames = {{"/usr/share/applications/debian-xterm.desktop", "XTerm"},
                              {"/usr/share/applications/firefox-esr.desktop", "Firefox ESR"}};
  const auto names = applicationNames(desktop);

  struct Case {
    const char* identifier;
    const char* summary;
  };
  const Case cases[] = {
      {"debian-xterm", "App: Open/Focus XTerm"},
      {"com.apple.Safari", "App: Open/Focus Firefox ESR"},  // an id filled by a role
      {"/usr/share/applications/debian-xterm.desktop", "App: Open/Focus XTerm"},
      {"not-installed", "App: Open/Focus not-installed"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownSummary(opening(c.identifier), names), c.summary) << c.identifier;
  EXPECT_EQ(shownSummary(KeyAction{KeyAction::Command{"date"}}, names), "Command: \"date\"");
  EXPECT_EQ(shownSummary(opening("debian-xterm"), {}), "App: Open/Focus debian-xterm");

  // The editor suggests the entry's name for an id too, and nothing for an
  // id that names nothing installed.
  ActionDraft draft(opening("debian-xterm"));
  EXPECT_EQ(draft.suggestedDescription(names), "XTerm");
  EXPECT_EQ(ActionDraft(opening("not-installed")).suggestedDescription(names), std::nullopt);
}

}  // namespace
}  // namespace tavelin::app
