/*
 * Checks how the About pane words the version, counts the bindings and shortens paths, and that
 * VersionCopy puts text on the pasteboard and keeps saying Copied for a fixed time, measured on a
 * manual clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tavelin/config.hpp>

#include "controllers/AboutFacts.hpp"
#include "controllers/AppVersion.hpp"
#include "controllers/VersionCopy.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/Pasteboard.hpp"

namespace tavelin::app {
namespace {

TEST(AboutFacts, VersionTextNamesTheCoreOnlyWhenTheInstallationSaysOtherwise) {
  EXPECT_EQ(AboutFacts::versionText({"2.7.1", "42"}, "2.7.1"), "2.7.1 (42)");
  // When the installation's version differs from the core's, the core's is added after " · core ".
  EXPECT_EQ(AboutFacts::versionText({"2.7.0", "42"}, "2.7.1"), "2.7.0 (42) · core 2.7.1");

  testing::FakeBundle bundle;
  bundle.version.reset();
  bundle.build = "42";
  // A bundle without a version gives one shown as "?".
  EXPECT_EQ(AboutFacts::versionText(AppVersion::read(bundle), "2.7.1"), "? (42) · core 2.7.1");
  EXPECT_EQ(AboutFacts::copyText({"2.7.1", "42"}, "2.7.1", "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0"),
            "Tavelin 2.7.1 (42) · core 2.7.1 · Debian GNU/Linux 12 (bookworm) · Linux 6.1.0");
}

TEST(AboutFacts, BindingsTextCountsSequencesAndGlobalKeys) {
  Settings settings = default_settings();
  // One sequence is singular and seventeen plural, while "global" reads the same for any count.
  settings.sequences.resize(1);
  settings.global_keys.clear();
  EXPECT_EQ(AboutFacts::bindingsText(settings), "1 sequence · 0 global");
  settings.sequences.resize(17);
  settings.global_keys.resize(3);
  EXPECT_EQ(AboutFacts::bindingsText(settings), "17 sequences · 3 global");
}

TEST(AboutFacts, FoldPathKeepsShortPathsAndShortensLongOnes) {
  struct Case {
    std::string path, home, shown;
  };
  // Paths of more than four pieces keep the first two and last two around "…", with the home
  // prefix counting as the one piece "~"; a path outside home loses its leading slash, except
  // where home is empty.
  const std::vector<Case> cases = {
      {"/home/ann/Library/Application Support/Tavelin/config.json", "/home/ann", "~/Library/…/Tavelin/config.json"},
      {"/home/ann/Library/Logs/Tavelin.log", "/home/ann", "~/Library/Logs/Tavelin.log"},  // four pieces
      {"/home/ann/", "/home/ann/", "~/"},
      {"/home/annex/a/b/c/d.json", "/home/ann", "home/annex/…/c/d.json"},  // not inside the home folder
      {"/opt/a/b/c/d", "/home/ann", "opt/a/…/c/d"},
      {"/home/ann/a.json", "", "/home/ann/a.json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AboutFacts::foldPath(c.path, c.home), c.shown) << c.path;
  }
}

struct RecordingPasteboard final : Pasteboard {
  // Records each string set, in order.
  void setString(const std::string& text) override { strings.push_back(text); }
  std::vector<std::string> strings;
};

TEST(VersionCopy, PutsTheTextOnTheClipboardAndSaysCopiedForItsLinger) {
  testing::ManualClock clock;
  RecordingPasteboard pasteboard;
  int changes = 0;
  {
    VersionCopy copy(clock, pasteboard, [&] { ++changes; });
    copy.copy("Tavelin 1.0 (1)");
    EXPECT_EQ(pasteboard.strings, std::vector<std::string>{"Tavelin 1.0 (1)"});
    EXPECT_TRUE(copy.copied());
    clock.advance(1.0);
    // A second copy keeps "Copied" up for its own full linger.
    copy.copy("Tavelin 1.0 (1)");
    clock.advance(1.0);
    EXPECT_TRUE(copy.copied());
    // From the second copy at 1.0, Copied still holds 1.39 seconds on and has ended by 1.41.
    clock.advance(0.39);
    EXPECT_TRUE(copy.copied());
    clock.advance(0.02);
    EXPECT_FALSE(copy.copied());
    // By now the change callback has been called three times.
    EXPECT_EQ(changes, 3);

    // This copy schedules a new clearing just before the object goes out of scope.
    copy.copy("again");
  }
  // Gone before its clearing: nothing is left to run.
  EXPECT_EQ(clock.pendingCount(), 0U);
}

}  // namespace
}  // namespace tavelin::app
