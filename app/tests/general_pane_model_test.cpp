/*
 * Tests for the General settings pane model, run against a temporary configuration file and a
 * virtual clock so that status lines can be timed exactly. Each fixture test builds a core, fake
 * desktop, key monitors, hotkey and login services, then a pane that reads and writes through that
 * core. A test drives the pane as the user would (recording a chord, typing a size, confirming a
 * dialog) and checks three results: the status line, what reached the file or the settings, and
 * what was logged. The chord field registers and suspends the activation hotkey through the real
 * HotkeyController.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <tavelin/keys.hpp>
#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/settings/GeneralPaneModel.hpp"
#include "controllers/settings/WindowSizeText.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/FakeLoginService.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Line = PaneStatus::Line;
using Size = std::pair<std::string, std::string>;

constexpr std::uint32_t kSpace = 49;
constexpr std::uint32_t kKeyM = 46;

// Only the key code and modifiers matter to the recorder here; both text fields are the same
// placeholder.
KeyEvent key(std::uint32_t keyCode, std::uint32_t modifiers) { return {keyCode, modifiers, "x", "x"}; }

KeyAction toggle() { return KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}; }

// A time zone for one test, put back afterwards.
class TimeZone {
 public:
  // The old value is copied into a string before setenv, because the pointer getenv returns may
  // not stay valid once TZ changes.
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Puts back the zone in force before the test, or removes TZ if none was set. tzset must be
  // called again so local-time conversion drops the test zone.
  ~TimeZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

class GeneralPaneModelTest : public ::testing::Test {
 protected:
  // The activation chord is registered before any test runs, so a test can watch it being
  // suspended and registered again.
  GeneralPaneModelTest() {
    hotkeys.start([] {});
    hotkeys.apply(core.settings());
  }

  // Takes the core as a parameter, so the same wiring can be used with a core other than the
  // fixture's.
  std::shared_ptr<GeneralPaneModel> makePane(Core& on) {
    return GeneralPaneModel::make({.core = on,
                                   .login = *login,
                                   .hotkeys = hotkeys,
                                   .keyMonitors = keys,
                                   .main = temp.clock,
                                   .dialogs = temp.dialogs,
                                   .workspace = desktop});
  }

  // Every pane publishes a status; value() asserts there is one, and an empty Line means nothing
  // is shown.
  Line line() { return pane->status().line().value(); }
  // Keeps only Default-level lines, the level refusals are logged at, so a test can check that
  // nothing was logged as a problem.
  std::vector<testing::LogRecorder::Line> warnings() {
    auto lines = log.lines();
    std::erase_if(lines, [](const auto& l) { return l.level != LogLevel::Default; });
    return lines;
  }
  const GeneralPaneModel::State& state() { return pane->state().value(); }
  Size fields() { return {state().width, state().height}; }
  // The file edited behind the application's back, then reloaded.
  void editFile(const std::function<void(Settings&)>& edit) {
    Settings settings = core.settings();
    edit(settings);
    tavelin::testing::write_file(temp.path, settings_to_json(settings));
    ASSERT_TRUE(core.reload().has_value());
  }

  // The members are built in declaration order: temp must come before the core reference, and
  // every service before the pane, which is made last from all of them.
  testing::TempCore temp;
  Core& core = *temp.core;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors keys;
  testing::FakeHotkeyService service;
  testing::FakeLoginService loginService;
  std::shared_ptr<LoginItem> login = LoginItem::start(loginService, desktop);
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  testing::LogRecorder log;
  std::shared_ptr<GeneralPaneModel> pane = makePane(core);
};

// A chord is saved only when it differs from the stored one, and the activation hotkey is
// registered again whether or not it is saved.
TEST_F(GeneralPaneModelTest, ARecordedChordIsSavedOnlyWhenItDiffers) {
  EXPECT_EQ(pane->hotkeyField().chordText(), "Alt+Space");
  pane->hotkeyField().start();
  EXPECT_FALSE(hotkeys.isRegistered(HotkeyController::kActivationId));  // pressable while recording

  // The stored chord again: nothing saved, nothing said.
  const std::string before = tavelin::testing::read_file(temp.path);
  // Pressing the stored chord writes nothing: the file is byte for byte what it was before.
  EXPECT_TRUE(keys.press(key(kSpace, option_key)));
  EXPECT_EQ(line(), Line{});
  EXPECT_EQ(tavelin::testing::read_file(temp.path), before);
  EXPECT_TRUE(hotkeys.isRegistered(HotkeyController::kActivationId));

  // Same key, another modifier.
  pane->hotkeyField().start();
  EXPECT_TRUE(keys.press(key(kSpace, control_key)));
  EXPECT_EQ(core.settings().activation_hotkey, (Hotkey{kSpace, control_key}));
  EXPECT_EQ(line(), (Line{Status::ran, "Activation is now Ctrl+Space."}));
  // A success line clears once successLinger passes on the virtual clock.
  temp.clock.advance(PaneStatus::successLinger);
  EXPECT_EQ(line(), Line{});
}

// The service refuses the stored chord, and apply has to run again for the refusal to show in the
// field's hint.
TEST_F(GeneralPaneModelTest, AChordThatCouldNotBeHadIsToldUnderTheFieldUntilAWorkingOneIsRecorded) {
  service.takenElsewhere = {{kSpace, option_key}};
  hotkeys.apply(core.settings());
  HotkeyRecorder& field = pane->hotkeyField();
  const std::string taken = "Alt+Space is taken by another program. Record another chord.";
  EXPECT_EQ(field.hint(), taken);
  EXPECT_TRUE(field.hintIsProblem());

  // While recording the field says what to do; the same chord again leaves
  // the problem standing.
  field.start();
  EXPECT_EQ(field.hint(), HotkeyRecorder::kRecordingHint);
  EXPECT_FALSE(field.hintIsProblem());
  // Recording the refused chord again ends recording but leaves the taken-by-another-program hint
  // in place.
  EXPECT_TRUE(keys.press(key(kSpace, option_key)));
  EXPECT_EQ(field.hint(), taken);

  // A chord that works: saved, registered afresh (as start-up's subscription
  // does on every chord change), and the problem is gone.
  field.start();
  EXPECT_TRUE(keys.press(key(kSpace, control_key)));
  // The pane does not register chords itself, so the test calls apply as the application's
  // subscription would.
  hotkeys.apply(core.settings());
  EXPECT_EQ(field.hint(), HotkeyRecorder::kIdleHint);
  EXPECT_FALSE(field.hintIsProblem());
}

// Because the file differs from what the store last read, the save is refused. The new chord is
// dropped, and the field goes back to the chord still in force.
TEST_F(GeneralPaneModelTest, ARefusedChordIsToldAndTheFieldShowsTheChordInForce) {
  // Edited by hand and not yet reloaded: the store will not save over it.
  Settings edited = core.settings();
  edited.view_type = ViewType::List;
  tavelin::testing::write_file(temp.path, settings_to_json(edited));
  pane->hotkeyField().start();
  EXPECT_TRUE(keys.press(key(kKeyM, control_key)));

  ASSERT_TRUE(line().message.has_value());
  EXPECT_EQ(line().status, Status::failed);
  // The exact sentence shown is also the one logged after the refusal prefix.
  EXPECT_TRUE(log.has(LogLevel::Default, "Config change refused: " + *line().message));
  EXPECT_EQ(core.settings().activation_hotkey, default_hotkey());
  EXPECT_EQ(pane->hotkeyField().chordText(), "Alt+Space");
  // Advancing by the linger less 0.1 and then by 0.1 shows the failure stands until refusalLinger
  // has fully passed, and no longer.
  temp.clock.advance(PaneStatus::refusalLinger - 0.1);
  EXPECT_EQ(line().status, Status::failed);
  temp.clock.advance(0.1);
  EXPECT_EQ(line(), Line{});
}

TEST_F(GeneralPaneModelTest, TheLoginSwitchSaysWhatHappened) {
  pane->setLogin(true);
  EXPECT_TRUE(state().loginEnabled);
  EXPECT_EQ(line(), (Line{Status::ran, "Tavelin opens at login."}));
  pane->setLogin(false);
  EXPECT_FALSE(state().loginEnabled);
  EXPECT_EQ(line(), (Line{Status::ran, "Tavelin no longer opens at login."}));

  // Once the login service is given a refusal text, enabling fails, and that text becomes the
  // status line word for word.
  loginService.refusal = "The autostart folder is read-only.";
  pane->setLogin(true);
  // The switch follows what the service reports, not what was asked for, so it stays off.
  EXPECT_FALSE(state().loginEnabled);  // the state the system has
  EXPECT_EQ(line(), (Line{Status::failed, "The autostart folder is read-only."}));
  temp.clock.advance(PaneStatus::successLinger);
  // Here successLinger passes and the failure is still shown, so a refusal lingers longer than a
  // success.
  EXPECT_EQ(line().status, Status::failed);  // a refusal stays 6 seconds
}

// Layout and theme are saved as soon as they are set, and the line stays empty; only the hint
// beside each control changes.
TEST_F(GeneralPaneModelTest, LayoutAndThemeSaveAtOnceWithTheirHintsAndNoSentence) {
  EXPECT_EQ(GeneralPaneModel::layoutHint(state().viewType), "which-key: as many columns as fit, keys then name.");
  pane->setViewType(ViewType::Grid);
  EXPECT_EQ(core.settings().view_type, ViewType::Grid);
  EXPECT_EQ(GeneralPaneModel::layoutHint(state().viewType), "Cards, one per binding, with the action type.");

  pane->setAppearance(Appearance::Light);
  EXPECT_EQ(core.store().appearance(), Appearance::Light);
  EXPECT_EQ(GeneralPaneModel::themeHint(state().appearance), "Tavelin stays light whatever the desktop is set to.");
  EXPECT_EQ(line(), Line{});
}

// A text is read as a size only when all of it is one finite decimal number: a sign, a leading dot
// and an exponent are accepted. Surrounding spaces, units, hex, nan and infinity are not numbers.
// A number too big for a window is out of range, so 1e300 is refused although a double holds it.
TEST(WindowSizeTextTest, TheWholeTextMustBeANumberAWindowCanHave) {
  using enum WindowSizeText::Refusal;
  struct Case {
    const char* text;
    std::optional<double> value;
    // Exactly one of value and refusal is set in every case.
    std::optional<WindowSizeText::Refusal> refusal;
  };
  const Case cases[] = {
      {"800", 800, std::nullopt},
      {"+720.5", 720.5, std::nullopt},
      {"4.8e2", 480, std::nullopt},
      {".5", 0.5, std::nullopt},
      {"-20", -20, std::nullopt},
      {"800px", std::nullopt, notANumber},
      {" 800", std::nullopt, notANumber},
      {"800 ", std::nullopt, notANumber},
      {"", std::nullopt, notANumber},
      {"+-8", std::nullopt, notANumber},
      {"0x10", std::nullopt, notANumber},
      {"nan", std::nullopt, notANumber},
      {"inf", std::nullopt, notANumber},
      {"-infinity", std::nullopt, notANumber},
      {"1e400", std::nullopt, outOfRange},
      {"1e300", std::nullopt, outOfRange},
      {"9223372036854775808", std::nullopt, outOfRange},
      {"-1e19", std::nullopt, outOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto reading = WindowSizeText::read(c.text);
    EXPECT_EQ(reading.value, c.value);
    EXPECT_EQ(reading.refusal, c.refusal);
  }
  // show drops the fraction rather than rounding, so 600.7 gives "600". A size it cannot show,
  // such as 1e300 or NaN, gives nullopt.
  EXPECT_EQ(WindowSizeText::show(600.7), "600");
  EXPECT_EQ(WindowSizeText::show(1e300), std::nullopt);
  EXPECT_EQ(WindowSizeText::show(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

// Apply reads both fields. A text that does not read is refused with a sentence, and the stored
// size and the typed text are left as they were. A size that reads is saved with its fraction and
// shown whole.
TEST_F(GeneralPaneModelTest, ApplySavesASizeThatReadsAndRefusesTheRest) {
  EXPECT_EQ(fields(), (Size{"600", "400"}));
  EXPECT_EQ(GeneralPaneModel::sizeHint(), "At least 300×200.");

  struct Refused {
    const char* width;
    const char* height;
    const char* sentence;
  };
  const Refused refused[] = {
      {"800px", "400", "Width and height have to be numbers."},
      {" 800", "400", "Width and height have to be numbers."},
      {"800", "nan", "Width and height have to be numbers."},
      {"1e300", "400", "Width and height are out of range for a window."},
      {"800", "1e400", "Width and height are out of range for a window."},
  };
  // Each case must clear its failure line before the next, so the loop also checks the timing: the
  // line still shows at 3.9 seconds and is gone 0.1 seconds later.
  for (const Refused& r : refused) {
    SCOPED_TRACE(std::string(r.width) + " × " + r.height);
    pane->setWidth(r.width);
    pane->setHeight(r.height);
    pane->applySize();
    EXPECT_EQ(line(), (Line{Status::failed, r.sentence}));
    EXPECT_EQ(fields(), (Size{r.width, r.height}));  // what was typed stays
    EXPECT_EQ(core.settings().main_window, (WindowSize{600, 400}));
    temp.clock.advance(3.9);
    EXPECT_EQ(line().status, Status::failed);
    temp.clock.advance(0.1);
    EXPECT_EQ(line(), Line{});
  }
  // Typing a bad size is the user's slip, so nothing is logged at the refusal level.
  EXPECT_THAT(warnings(), IsEmpty());

  pane->setWidth("720.9");
  pane->setHeight("+4.8e2");
  pane->applySize();
  // The stored width keeps its fraction, 720.9, while the line and the field show 720; "+4.8e2"
  // reads as 480.
  EXPECT_EQ(core.settings().main_window, (WindowSize{720.9, 480}));
  EXPECT_EQ(line(), (Line{Status::ran, "Window is now 720×480."}));
  EXPECT_EQ(fields(), (Size{"720", "480"}));

  // The store's minimum: its sentence, and the fields back to the stored size.
  pane->setWidth("1000");
  pane->setHeight("100");
  pane->applySize();
  EXPECT_EQ(line().status, Status::failed);
  EXPECT_THAT(line().message.value_or(""), HasSubstr("300"));
  EXPECT_EQ(fields(), (Size{"720", "480"}));
  EXPECT_EQ(core.settings().main_window, (WindowSize{720.9, 480}));
}

// A size that show can print appears truncated with no line. One it cannot print leaves that field
// empty and reports kStoredSizeOutOfRange once.
TEST_F(GeneralPaneModelTest, AHandEditedSizeIsShownWholeOrNotAtAll) {
  editFile([](Settings& settings) { settings.main_window = {600.7, 400}; });
  EXPECT_EQ(fields(), (Size{"600", "400"}));
  EXPECT_EQ(line(), Line{});

  editFile([](Settings& settings) { settings.main_window = {1e300, 400}; });
  EXPECT_EQ(fields(), (Size{"", "400"}));
  EXPECT_EQ(line(), (Line{Status::failed, std::string(GeneralPaneModel::kStoredSizeOutOfRange)}));
  // Said once for that size, not again at every other change.
  temp.clock.advance(PaneStatus::refusalLinger);
  // Once the refusal has lingered, an unrelated saved change publishes settings again. The same
  // bad width is not reported a second time.
  pane->setViewType(ViewType::List);
  EXPECT_EQ(line(), Line{});
}

// A file that cannot be shown says so where the user clicked, and in the log.
TEST_F(GeneralPaneModelTest, ARevealThatFailsIsSaidAndLogged) {
  // The failure sentence comes from the desktop fake and is passed through unchanged to both the
  // line and the log.
  const std::string sentence = "Could not show config.json in its folder: no file manager answers.";
  desktop.revealFailure = sentence;
  pane->reveal();
  // The reveal reports its failure through the main clock, so the queued task has to run before
  // the line changes.
  temp.clock.drain();
  EXPECT_EQ(line(), (Line{Status::failed, sentence}));
  EXPECT_TRUE(log.has(LogLevel::Default, sentence));
  temp.clock.advance(PaneStatus::refusalLinger);
  EXPECT_EQ(line(), Line{});
}

TEST_F(GeneralPaneModelTest, TheFileRowRevealAndReload) {
  EXPECT_EQ(pane->filePath(), temp.path.string());
  EXPECT_EQ(pane->recoveredLine(), std::nullopt);
  pane->reveal();
  // One reveal call, holding the configuration file's path.
  EXPECT_EQ(desktop.revealed, (std::vector<std::vector<std::string>>{{temp.path.string()}}));

  Settings edited = core.settings();
  edited.sequences.pop_back();
  tavelin::testing::write_file(temp.path, settings_to_json(edited));
  // Reload reads the file and reports its counts: one sequence fewer than the 17 shipped gives 16.
  pane->reload();
  EXPECT_EQ(line(), (Line{Status::ran, "Reloaded · 16 sequences · 0 global keys."}));
  EXPECT_EQ(core.settings().sequences.size(), 16u);

  // A file that does not parse is refused. The line fails, the refusal is logged with the same
  // sentence, and the 16 sequences already loaded stay.
  tavelin::testing::write_file(temp.path, "{ broken");
  pane->reload();
  EXPECT_EQ(line().status, Status::failed);
  EXPECT_TRUE(log.has(LogLevel::Default, "Config change refused: " + line().message.value_or("")));
  EXPECT_EQ(core.settings().sequences.size(), 16u);
}

// This test builds its own core so the file is already broken when Core::start first reads it. The
// start then sets the file aside and falls back to defaults.
TEST(GeneralPaneRecoveryTest, AFileSetAsideAtStartIsNamed) {
  tavelin::testing::TempDir folder;
  const auto path = folder / "config.json";
  tavelin::testing::write_file(path, "not json");
  testing::ManualClock clock;
  testing::FakeFolderWatch folders;
  testing::FakeDialogs dialogs;
  PosixFiles files;
  auto core =
      Core::start({.main = clock, .folders = folders, .dialogs = dialogs, .files = files, .path = path.string()})
          .value();
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors keys;
  testing::FakeHotkeyService service;
  testing::FakeLoginService loginService;
  auto login = LoginItem::start(loginService, desktop);
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  auto pane = GeneralPaneModel::make({.core = *core,
                                      .login = *login,
                                      .hotkeys = hotkeys,
                                      .keyMonitors = keys,
                                      .main = clock,
                                      .dialogs = dialogs,
                                      .workspace = desktop});
  // recoveredFrom names the copy the broken file was kept under. The pane's sentence gives only
  // its file name, which begins with config.broken-.
  ASSERT_TRUE(core->recoveredFrom().has_value());
  const std::string name = std::filesystem::path(*core->recoveredFrom()).filename().string();
  EXPECT_THAT(name, StartsWith("config.broken-"));
  EXPECT_EQ(pane->recoveredLine(), "The previous configuration could not be read. It was kept at " + name +
                                       " and Tavelin started from the defaults.");
}

TEST_F(GeneralPaneModelTest, ExportProposesALocalTimeStampedName) {
  // 2024-05-17 08:03:09 UTC.
  const auto when = std::chrono::system_clock::from_time_t(1715932989);
  {
    TimeZone utc("UTC0");
    EXPECT_EQ(GeneralPaneModel::exportName(when), "Tavelin-20240517-080309.json");
  }
  {
    // In POSIX TZ syntax "XYZ-9" is nine hours east of UTC, so the same instant is named 17:03:09
    // local time and the date is unchanged.
    TimeZone east("XYZ-9");
    EXPECT_EQ(GeneralPaneModel::exportName(when), "Tavelin-20240517-170309.json");
  }

  pane->exportConfiguration();  // cancelled
  // The save panel is shown once, with the Export prompt and limited to JSON.
  ASSERT_EQ(temp.dialogs.savePanels.size(), 1u);
  EXPECT_EQ(temp.dialogs.savePanels[0].prompt, "Export");
  EXPECT_TRUE(temp.dialogs.savePanels[0].jsonOnly);
  EXPECT_EQ(line(), Line{});

  const auto target = temp.folder / "mine.json";
  // When a path is chosen, the export is a copy of the configuration file byte for byte, and the
  // line names only the file.
  temp.dialogs.savePath = target.string();
  pane->exportConfiguration();
  EXPECT_EQ(line(), (Line{Status::ran, "Exported to mine.json."}));
  EXPECT_EQ(tavelin::testing::read_file(target), tavelin::testing::read_file(temp.path));

  // The target sits under a regular file, so the write must fail. The line says so but nothing is
  // logged at the refusal level.
  temp.dialogs.savePath = (temp.path / "mine.json").string();  // under a file
  pane->exportConfiguration();
  EXPECT_EQ(line().status, Status::failed);
  EXPECT_THAT(warnings(), IsEmpty());
}

TEST_F(GeneralPaneModelTest, ImportAsksWithTheFileAndItsCountsThenReplaces) {
  const auto other = temp.folder / "other.json";
  {
    auto store = Store::open(other).value();
    ASSERT_TRUE(store.clear_bindings().has_value());
    ASSERT_TRUE(store.upsert_sequence({new_identifier(), "zz", "Sleep", toggle()}).has_value());
    ASSERT_TRUE(store.upsert_global_key({new_identifier(), kKeyM, control_key, "Mute", toggle()}).has_value());
  }
  temp.dialogs.chosenPath = other.string();

  // When the user declines, the open panel and the confirmation have both been shown, yet the 17
  // sequences remain and no line is set.
  temp.dialogs.confirms = false;
  pane->importConfiguration();
  ASSERT_EQ(temp.dialogs.openPanels.size(), 1u);
  EXPECT_EQ(temp.dialogs.openPanels[0].prompt, "Import");
  EXPECT_TRUE(temp.dialogs.openPanels[0].jsonOnly);
  ASSERT_EQ(temp.dialogs.confirmations.size(), 1u);
  EXPECT_EQ(temp.dialogs.confirmations[0],
            (Confirmation{"Replace your configuration?",
                          "other.json holds 1 sequences and 1 global keys. Everything you have now is replaced.",
                          "Replace", Confirmation::Tone::question}));
  EXPECT_EQ(core.settings().sequences.size(), 17u);
  EXPECT_EQ(line(), Line{});

  temp.dialogs.confirms = true;
  pane->importConfiguration();
  EXPECT_EQ(line(), (Line{Status::ran, "Imported 1 sequences · 1 global keys."}));
  EXPECT_EQ(core.settings().sequences.size(), 1u);
  EXPECT_EQ(core.settings().global_keys.size(), 1u);
}

// Plain text fails the preview. The line shows the same humanMessage as a direct preview_import
// gives, and no confirmation is asked.
TEST_F(GeneralPaneModelTest, ImportingAFileThatIsNoConfigurationAsksNothing) {
  const auto notes = temp.folder / "notes.txt";
  tavelin::testing::write_file(notes, "shopping: milk, bread\n");
  temp.dialogs.chosenPath = notes.string();
  pane->importConfiguration();
  const auto preview = core.store().preview_import(notes);
  ASSERT_FALSE(preview.has_value());
  EXPECT_EQ(line(), (Line{Status::failed, humanMessage(preview.error())}));
  EXPECT_THAT(temp.dialogs.confirmations, IsEmpty());
  EXPECT_EQ(core.settings().sequences.size(), 17u);
}

// Both destructive actions ask first. Declining changes neither the bindings nor the preferences,
// and each dialog is asked once, in call order.
TEST_F(GeneralPaneModelTest, DeleteAllAndResetAskFirst) {
  const Confirmation clear{"Delete every binding?",
                           "Both lists are emptied. Your preferences — hotkey, window size, terminal — are left "
                           "alone. This cannot be undone.",
                           "Delete"};
  const Confirmation reset{"Reset everything to defaults?",
                           "Your sequences and global keys are replaced by the ones Tavelin ships with, and every "
                           "preference goes back to its default. This cannot be undone.",
                           "Reset"};
  // The view type is moved off the default first, so the test can tell that delete-all keeps
  // preferences and reset restores them.
  pane->setViewType(ViewType::List);

  temp.dialogs.confirms = false;
  pane->deleteAllBindings();
  pane->resetToDefaults();
  EXPECT_EQ(temp.dialogs.confirmations, (std::vector<Confirmation>{clear, reset}));
  EXPECT_EQ(core.settings().sequences.size(), 17u);
  EXPECT_EQ(core.settings().view_type, ViewType::List);

  temp.dialogs.confirms = true;
  pane->deleteAllBindings();
  EXPECT_EQ(line(), (Line{Status::ran, "All bindings deleted."}));
  EXPECT_THAT(core.settings().sequences, IsEmpty());
  EXPECT_EQ(core.settings().view_type, ViewType::List);

  pane->resetToDefaults();
  EXPECT_EQ(line(), (Line{Status::ran, "Reset to defaults."}));
  EXPECT_EQ(core.settings().sequences.size(), 17u);
  // Reset brings back the 17 shipped sequences and the default view type, Compact.
  EXPECT_EQ(core.settings().view_type, ViewType::Compact);
}

}  // namespace
}  // namespace tavelin::app
