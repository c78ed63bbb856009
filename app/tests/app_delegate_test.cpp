#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controllers/AppDelegate.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeDesktopColorScheme.hpp"
#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeFolderWatch.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyboardGrab.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakePermissionProbe.hpp"
#include "fakes/FakeTypingWindow.hpp"
#include "fakes/LogRecorder.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "fakes/ManualClock.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using Line = testing::LogRecorder::Line;

// Every controller real, every platform piece a fake; the configuration file
// is written before start-up so a test can make it unreadable.
class AppDelegateTest : public ::testing::Test {
 protected:
  void launch(bool permissionsGranted = true, const std::optional<std::string>& fileBytes = std::nullopt) {
    makeDelegate(permissionsGranted, fileBytes);
    delegate->applicationDidFinishLaunching();
  }

  // Up to the point where start-up has the chords held and the rest is still
  // to come.
  void makeDelegate(bool permissionsGranted = true, const std::optional<std::string>& fileBytes = std::nullopt) {
    if (fileBytes) tavelin::testing::write_file(path, *fileBytes);
    if (permissionsGranted) probe.grantAll();
    AppDelegate::writeStartLines(bundle);
    core = Core::start({.main = clock, .folders = folders, .dialogs = dialogs, .files = files, .path = path.string()})
               .value();
    ASSERT_TRUE(core);
    permissions = PermissionController::start({probe, desktop, bundle, clock});
    mainWindow = MainWindowController::make({*core, desktop, clock, keyMonitors, windows,
                                             [](const KeyAction&, RunningApplicationRef, ActionCompletion) {},
                                             [this](std::optional<SettingsTab> tab) { settingsShown.push_back(tab); }});
    delegate = std::make_unique<AppDelegate>(AppDelegate::Dependencies{
        bundle, *core, *mainWindow, hotkeys, *permissions,
        [this](std::optional<SettingsTab> tab) { settingsShown.push_back(tab); },
        [this](Appearance appearance) { appearances.push_back(appearance); }, desktopScheme, nullptr, &grab});
  }

  void change(const std::function<Store::Result(Store&)>& operation) {
    auto result = operation(core->store());
    ASSERT_TRUE(result) << result.error().message;
    core->adopt(*result);
  }

  int hotkeyApplications() const {
    int count = 0;
    for (const auto& line : log.lines()) count += line.message.starts_with("hotkeys ") ? 1 : 0;
    return count;
  }

  tavelin::testing::TempDir folder;
  std::filesystem::path path = folder / "config.json";
  testing::ManualClock clock;
  testing::FakeFolderWatch folders;
  testing::FakeDialogs dialogs;
  PosixFiles files;
  testing::FakeDesktop desktop;
  testing::FakeBundle bundle;
  testing::FakePermissionProbe probe;
  testing::FakeKeyMonitors keyMonitors;
  testing::FakeTypingWindows windows;
  testing::FakeHotkeyService service;
  testing::FakeDesktopColorScheme desktopScheme;
  testing::LogRecorder log;
  testing::FakeKeyboardGrab grab;
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  std::shared_ptr<Core> core;
  std::shared_ptr<PermissionController> permissions;
  std::shared_ptr<MainWindowController> mainWindow;
  std::unique_ptr<AppDelegate> delegate;
  std::vector<std::optional<SettingsTab>> settingsShown;
  std::vector<Appearance> appearances;
};

TEST_F(AppDelegateTest, StartsEverythingInOrderAndThenSitsQuietly) {
  launch();
  std::vector<std::string> messages;
  for (const auto& line : log.lines()) messages.push_back(line.message);
  // The run begins with its start line, before the configuration's lines.
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "── Tavelin 1.0 · core 2.7.1 started ──");
  EXPECT_EQ(messages[1], "Running /opt/tavelin/bin/tavelin");
  EXPECT_TRUE(messages[2].starts_with("Config ")) << messages[2];
  EXPECT_EQ(std::ranges::count(messages, "── Tavelin 1.0 · core 2.7.1 started ──"), 1);
  // The chords are held first; the typing window is made after them.
  const auto registered = std::ranges::find(messages, "hotkeys 1/1 registered");
  ASSERT_NE(registered, messages.end());
  EXPECT_EQ(std::next(registered), messages.end() - 1);
  EXPECT_EQ(messages.back(), "Main window built at 600×400.");

  EXPECT_EQ(windows.built.size(), 1u);         // the typing window, hidden
  EXPECT_FALSE(windows.built[0]->visible);
  EXPECT_EQ(service.installs, 1);              // the handler, then the chords
  EXPECT_THAT(service.liveIds(), ElementsAre(1u));
  EXPECT_THAT(folders.watched, ElementsAre(folder.path().string()));
  EXPECT_THAT(appearances, ElementsAre(Appearance::System));
  EXPECT_TRUE(settingsShown.empty());

  // The activation chord toggles the typing window.
  service.press({49, option_key});
  EXPECT_TRUE(windows.built[0]->visible);
}

// The chords are held before the windows are made; a chord, or another
// copy's request, arriving in between finishes the start first and shows the
// typing window, which takes the keys typed after it. The start finishing
// later makes nothing twice.
class EarlyShowTest : public AppDelegateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EarlyShowTest, ShowingBeforeTheStartIsDoneFinishesItFirst) {
  const bool byChord = GetParam();
  desktopScheme.scheme = ColorScheme::dark;
  makeDelegate();
  delegate->registerHotkeys();
  EXPECT_EQ(log.lines().back().message, "hotkeys 1/1 registered");
  EXPECT_TRUE(windows.built.empty());
  EXPECT_THAT(folders.watched, ElementsAre(folder.path().string()));  // an edit from now on is seen

  if (byChord) {
    service.press({49, option_key});
  } else {
    delegate->handle(CopyRequest::showTypingWindow);
  }
  ASSERT_EQ(windows.built.size(), 1u);
  EXPECT_TRUE(windows.built[0]->visible);
  EXPECT_THAT(appearances, ElementsAre(Appearance::Dark));  // drawn in its look from the first frame
  EXPECT_TRUE(keyMonitors.press({.keyCode = 12, .characters = "q", .charactersIgnoringModifiers = "q"}));

  delegate->applicationDidFinishLaunching();
  EXPECT_EQ(windows.built.size(), 1u);
  EXPECT_TRUE(windows.built[0]->visible);
  EXPECT_EQ(service.installs, 1);
  EXPECT_EQ(hotkeyApplications(), 1);
  EXPECT_THAT(folders.watched, ElementsAre(folder.path().string()));
  EXPECT_EQ(appearances.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ChordOrRequest, EarlyShowTest, ::testing::Bool());

TEST_F(AppDelegateTest, MissingPermissionsWinOverASetAsideFile) {
  launch(false, "not json");
  ASSERT_TRUE(core->recoveredFrom());
  EXPECT_THAT(settingsShown, ElementsAre(AppDelegate::kPermissionsTab));
  EXPECT_TRUE(log.has(LogLevel::Default, "blocked · required permissions are off; opening Settings."));
}

TEST_F(AppDelegateTest, ASetAsideFileOpensTheGeneralTab) {
  launch(true, "not json");
  EXPECT_THAT(settingsShown, ElementsAre(AppDelegate::kGeneralTab));
}

// The default chord held by another program (stock desktops bind Alt+Space
// themselves): the settings open on General once, where the chord field
// says why.
TEST_F(AppDelegateTest, ATakenActivationChordOpensTheGeneralTabOnce) {
  service.takenElsewhere.insert({49, option_key});
  launch();
  EXPECT_THAT(settingsShown, ElementsAre(AppDelegate::kGeneralTab));
  ASSERT_TRUE(hotkeys.activationProblem().value());
  EXPECT_TRUE(log.has(LogLevel::Default, "blocked · Alt+Space is taken by another program. Opening the settings on General."));
  // Later failures of the same chord (a re-registration, a cancelled
  // recording) do not open the window again.
  hotkeys.apply(core->settings());
  change([](Store& s) { return s.add_terminal("org.example.term"); });
  EXPECT_EQ(settingsShown.size(), 1u);
}

TEST_F(AppDelegateTest, MissingPermissionsWinOverATakenChord) {
  service.takenElsewhere.insert({49, option_key});
  launch(false);
  EXPECT_THAT(settingsShown, ElementsAre(AppDelegate::kPermissionsTab));
}

TEST_F(AppDelegateTest, SystemFollowsTheDesktopWhileRunningAndTheSettingsWin) {
  desktopScheme.scheme = ColorScheme::dark;
  launch();
  EXPECT_THAT(appearances, ElementsAre(Appearance::Dark));
  desktopScheme.change(ColorScheme::light);
  desktopScheme.change(ColorScheme::noPreference);  // the toolkit's palette decides
  EXPECT_THAT(appearances, ElementsAre(Appearance::Dark, Appearance::Light, Appearance::System));

  // A chosen look stays whatever the desktop does; System takes it up again.
  change([](Store& s) { return s.set_appearance(Appearance::Light); });
  desktopScheme.change(ColorScheme::dark);
  EXPECT_THAT(appearances, ElementsAre(Appearance::Dark, Appearance::Light, Appearance::System, Appearance::Light));
  change([](Store& s) { return s.set_appearance(Appearance::System); });
  EXPECT_THAT(appearances.back(), Appearance::Dark);
  // The desktop saying dark again changes nothing that is drawn.
  desktopScheme.change(ColorScheme::dark);
  EXPECT_EQ(appearances.size(), 5u);
}

TEST_F(AppDelegateTest, ChordsAreRegisteredAgainOnlyWhenAChordOrAGlobalKeyChanged) {
  launch();
  ASSERT_EQ(hotkeyApplications(), 1);
  change([](Store& s) { return s.remove_sequence(s.sequences().front().id); });
  change([](Store& s) { return s.set_main_window({700, 500}); });
  change([](Store& s) { return s.set_view_type(ViewType::Grid); });
  change([](Store& s) { return s.set_appearance(Appearance::Dark); });
  change([](Store& s) { return s.add_terminal("org.example.term"); });
  EXPECT_EQ(hotkeyApplications(), 1);
  EXPECT_THAT(appearances, ElementsAre(Appearance::System, Appearance::Dark));

  GlobalKey key{"g", 17, control_key | option_key, "Terminal", {KeyAction::Command{"true"}}};
  change([&](Store& s) { return s.upsert_global_key(key); });
  EXPECT_EQ(hotkeyApplications(), 2);
  key.description = "Renamed";
  change([&](Store& s) { return s.upsert_global_key(key); });
  EXPECT_EQ(hotkeyApplications(), 3);
  change([](Store& s) { return s.set_activation_hotkey({49, cmd_key}); });
  EXPECT_EQ(hotkeyApplications(), 4);
  EXPECT_THAT(service.liveIds(), ElementsAre(1u, 100u));
  EXPECT_EQ(service.live[0]->chord, (testing::FakeHotkeyService::Chord{49, cmd_key}));
}

TEST_F(AppDelegateTest, ReopeningShowsTheSettingsAndQuittingEndsTheLog) {
  launch();
  EXPECT_TRUE(delegate->applicationShouldHandleReopen());
  EXPECT_THAT(settingsShown, ElementsAre(std::nullopt));

  delegate->applicationWillTerminate();
  EXPECT_TRUE(service.live.empty());
  EXPECT_EQ(log.lines().back(), (Line{LogLevel::Info, "── Tavelin stopped ──"}));
  const std::string file = tavelin::testing::read_file(Log::fileURL());
  EXPECT_TRUE(file.ends_with("── Tavelin stopped ──\n"));
}

// Another copy's requests: `tavelin --show` shows the typing window (asking
// again keeps it up), `--settings` and a plain second start show the settings.
TEST_F(AppDelegateTest, AnotherCopysRequestsShowWhatTheyName) {
  launch();
  delegate->handle(CopyRequest::showTypingWindow);
  EXPECT_TRUE(windows.built[0]->visible);
  delegate->handle(CopyRequest::showTypingWindow);
  EXPECT_TRUE(windows.built[0]->visible);
  delegate->handle(CopyRequest::showSettings);
  delegate->handle(CopyRequest::reopen);
  EXPECT_THAT(settingsShown, ElementsAre(std::nullopt, std::nullopt));
}

// A quit and a lost display may both end the run: it ends once, with the
// keyboard given back and one stop line.
TEST_F(AppDelegateTest, TheRunEndsOnceHoweverOftenItIsEnded) {
  launch();
  ASSERT_FALSE(grab.grab([](const KeyEvent&) {}));
  delegate->applicationWillTerminate();
  delegate->applicationWillTerminate();
  EXPECT_FALSE(grab.held());
  EXPECT_EQ(std::ranges::count(log.lines(), Line{LogLevel::Info, "── Tavelin stopped ──"}), 1);
}

}  // namespace
}  // namespace tavelin::app
