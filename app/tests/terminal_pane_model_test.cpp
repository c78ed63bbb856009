// The Terminal tab's decisions: its rows, the default, removals, adopting an
// application from a file, and the test command.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "controllers/settings/TerminalPaneModel.hpp"
#include "fakes/FakeApplicationFiles.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {

namespace {

using ::testing::ElementsAre;
using Line = PaneStatus::Line;

// kFallback is the id the fallback terminal goes by even here, where it is installed at the
// x-terminal-emulator path.
constexpr const char* kKitty = "net.kovidgoyal.kitty";
constexpr const char* kFallback = "com.apple.Terminal";
constexpr const char* kExample = "org.example.Term";
const std::string kExampleEntry = "/usr/share/applications/org.example.Term.desktop";

class TerminalPaneTest : public ::testing::Test {
 protected:
  // The example entry is installed, marked as an application bundle and given its id in files, so
  // adopting that path can succeed. The model is made only after the desktop is set up.
  TerminalPaneTest() {
    desktop.install(kFallback, "/usr/bin/x-terminal-emulator");
    desktop.install(kKitty, "/Applications/kitty.app");
    desktop.install(kExample, kExampleEntry);
    desktop.applicationBundles.insert(kExampleEntry);
    files.applications[kExampleEntry] = {kExample};
    model = make();
  }

  // Designated initializers must follow the field order of the options struct.
  std::shared_ptr<TerminalPaneModel> make() {
    return TerminalPaneModel::make({.core = core,
                                    .workspace = desktop,
                                    .applicationFiles = files,
                                    .bundle = bundle,
                                    .dialogs = temp.dialogs,
                                    .main = temp.clock,
                                    .run = runs.runner()});
  }

  // Applies a change as another part of the application would.
  void change(Store::Result changed) { core.adopt(changed.value()); }

  // The status line as words, so a failure reads.
  std::string line() {
    const Line& now = model->status().line().value();
    // A line with no status means the status has cleared, and expectSaid reads that as the empty
    // string.
    if (!now.status) return "";
    return std::string(statusWord(*now.status)) + ": " + now.message.value_or("");
  }
  static std::string said(Status status, const std::string& message) {
    return std::string(statusWord(status)) + ": " + message;
  }

  // The line shows now, stays for exactly `linger` seconds, then clears.
  void expectSaid(Status status, const std::string& message, double linger) {
    EXPECT_EQ(line(), said(status, message));
    // With a linger of 4, the line must still read at 3.99 seconds and be gone at 4.00, which pins
    // the duration to the hundredth of a second.
    temp.clock.advance(linger - 0.01);
    EXPECT_EQ(line(), said(status, message)) << "cleared too soon";
    temp.clock.advance(0.01);
    EXPECT_EQ(line(), "");
  }

  std::vector<std::string> listed() {
    std::vector<std::string> ids;
    for (const auto& terminal : model->state().value().terminals) ids.push_back(terminal.bundleId);
    return ids;
  }

  // A missing row throws, so the test fails loudly instead of working with a reference to nothing.
  const Terminal& row(const std::string& bundleId) {
    for (const auto& terminal : model->state().value().terminals) {
      if (terminal.bundleId == bundleId) return terminal;
    }
    throw std::logic_error("no row " + bundleId);
  }

  testing::TempCore temp;
  // core binds to the Core that temp owns, so it must be declared after temp.
  Core& core = *temp.core;
  testing::FakeDesktop desktop;
  testing::FakeApplicationFiles files;
  testing::FakeBundle bundle;
  testing::RecordedRuns runs;
  testing::LogRecorder log;
  // model is declared last and filled in by the constructor once every fake it uses exists.
  std::shared_ptr<TerminalPaneModel> model;
};

// After the two adds the list reads fallback, kitty, Gone, Example, and the last terminal added is
// the default.
TEST_F(TerminalPaneTest, RowsReadAsTheirTerminalsStand) {
  change(core.store().add_terminal("org.example.Gone"));
  change(core.store().add_terminal(kExample));
  model->enter(kKitty);

  // bundle id shown, tag, note, offers Make Default, offers Remove, hovered
  using Seen = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>,
                          std::optional<std::string>, bool, bool, bool>;
  std::vector<Seen> seen;
  for (const auto& r : model->rows()) {
    seen.emplace_back(r.terminal.bundleId, r.bundleIdShown, r.tag, r.note, r.offersMakeDefault, r.offersRemove,
                      r.hovered);
  }
  // Only kitty shows its id. The fallback offers no Remove, the default offers no Make Default,
  // and only the entered row is hovered.
  EXPECT_THAT(seen,
              ElementsAre(Seen{kFallback, std::nullopt, "fallback", std::nullopt, true, false, false},
                          Seen{kKitty, kKitty, std::nullopt, std::nullopt, true, true, true},
                          // Named after its entry; its name is its id, so the id is not repeated.
                          Seen{"org.example.Gone", std::nullopt, "not installed", std::nullopt, true, true, false},
                          Seen{kExample, std::nullopt, "default",
                               "Tavelin does not know this terminal. Send a test to check it runs your commands.",
                               false, true, false}));

  // leave() clears the hover, so the state holds an empty id.
  model->leave();
  EXPECT_EQ(model->state().value().hovered, "");
}

// The keyboard's place in the list: one Tab stop (the focused row, else the
// default), arrow steps kept inside the list, and a removed focused row
// handing the focus to its neighbour.
TEST_F(TerminalPaneTest, TheKeyboardFocusMovesWithinTheListAndSurvivesARemoval) {
  change(core.store().add_terminal(kExample));  // now the default, last
  // stops collects the rows that take Tab.
  const auto stops = [&] {
    std::vector<std::string> ids;
    for (const auto& r : model->rows()) {
      if (r.tabStop) ids.push_back(r.terminal.bundleId);
    }
    return ids;
  };
  // With no row focused, the default alone is the Tab stop, and neighbour has no row to step from.
  EXPECT_EQ(stops(), std::vector<std::string>{kExample});
  EXPECT_EQ(model->neighbour(1), std::nullopt) << "no row has the focus";

  model->focus(kKitty);
  EXPECT_EQ(stops(), std::vector<std::string>{kKitty});
  // From kitty, the second row, steps are clamped to the list: -1 and -5 both land on the first
  // row, and 5 lands on the last.
  EXPECT_EQ(model->neighbour(-1), kFallback);
  EXPECT_EQ(model->neighbour(-5), kFallback);
  EXPECT_EQ(model->neighbour(5), kExample);
  const auto rows = model->rows();
  const auto kitty = std::ranges::find_if(rows, [](const auto& r) { return r.terminal.bundleId == kKitty; });
  EXPECT_TRUE(kitty->showsRemove()) << "the focused row shows its controls as the hovered one does";

  model->focus(kExample);
  // Removing the focused last row hands the focus to the row above it.
  model->remove(model->rows().back().terminal);
  EXPECT_EQ(model->state().value().focused, kKitty) << "the row above takes the focus of the last";
  model->unfocus();
  EXPECT_EQ(model->state().value().focused, "");
}

TEST_F(TerminalPaneTest, ADefaultThatIsNotInstalledSaysWhereActionsGoAndTestsThere) {
  // Setting an unlisted id as the default puts it last on the list, tagged not installed.
  change(core.store().set_default_terminal("org.example.Gone"));
  const auto rows = model->rows();
  ASSERT_EQ(rows.back().terminal.bundleId, "org.example.Gone");
  EXPECT_EQ(rows.back().tag, "not installed");
  EXPECT_EQ(rows.back().note, "Terminal actions open in the system's default terminal, the fallback, until it is back.");
  // The fallback is not the default here, and is installed.
  EXPECT_EQ(rows.front().tag, "fallback");

  // The test goes to the fallback, named Apple Terminal here, and the success message lingers for
  // four seconds.
  model->sendTest();
  ASSERT_EQ(runs.runs.size(), 1u);
  runs.runs[0].completion(std::nullopt);
  expectSaid(Status::ran, "Sent a test to Apple Terminal.", 4);
}

TEST_F(TerminalPaneTest, MakingADefaultSaysSoAndTheDefaultItselfSaysNothing) {
  int redraws = 0;
  // redraws is zeroed after subscribing, so only the redraws that makeDefault causes are counted.
  const Subscription watching = model->state().subscribe([&](const TerminalPaneModel::State&) { ++redraws; });
  redraws = 0;
  model->makeDefault(row(kKitty));
  EXPECT_EQ(core.settings().terminal, kKitty);
  // The same rows, but another one reads as the default.
  EXPECT_GE(redraws, 1);
  EXPECT_EQ(model->rows()[1].tag, "default");
  expectSaid(Status::ran, "kitty is the default terminal.", 4);

  const std::string saved = core.settings().terminal;
  Terminal differentCase = row(kKitty);
  differentCase.bundleId = "NET.KOVIDGOYAL.KITTY";
  // Making the current default the default again, by the same id or by one differing only in case,
  // neither changes the settings nor shows a line.
  for (const Terminal& again : {row(kKitty), differentCase}) {
    model->makeDefault(again);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(core.settings().terminal, saved);
  }
}

TEST_F(TerminalPaneTest, AStoreRefusalIsLoggedAndShownForSixSeconds) {
  // The store refuses to remove the fallback. The refusal is logged with a prefix and shown for
  // six seconds instead of the four a success gets.
  model->remove(row(kFallback));
  const std::string refusal =
      "The system's default terminal stays on the list: it is the fallback, where terminal actions go when the "
      "terminal you chose is missing.";
  EXPECT_TRUE(log.has(LogLevel::Default, "Config change refused: " + refusal));
  expectSaid(Status::failed, refusal, 6);
  EXPECT_EQ(listed().front(), kFallback);
}

TEST_F(TerminalPaneTest, RemovingSaysWhatBecameOfTheRow) {
  change(core.store().add_terminal(kExample));
  change(core.store().set_default_terminal(kKitty));
  model->enter(kKitty);

  // Removing the default hands the default back to the fallback and clears the hover left on the
  // removed row.
  model->remove(row(kKitty));
  EXPECT_EQ(core.settings().terminal, kFallback);
  EXPECT_EQ(model->state().value().hovered, "");
  expectSaid(Status::ran, "Removed kitty. Apple Terminal is the default terminal again.", 4);

  change(core.store().add_terminal(kKitty));
  change(core.store().set_default_terminal(kFallback));
  // Removed while not the default, a catalogue terminal gets a hint to browse for it; an unknown
  // one is named by its id with no hint.
  model->remove(row(kKitty));
  expectSaid(Status::ran, "Removed kitty. Browse for it to put it back.", 4);

  model->remove(row(kExample));
  expectSaid(Status::ran, "Removed org.example.Term.", 4);
  // Even an installed catalogue terminal leaves the list once removed, so only the fallback
  // remains.
  EXPECT_THAT(listed(), ElementsAre(kFallback));
}

TEST_F(TerminalPaneTest, AdoptingAFileRefusesWhatCannotBeATerminal) {
  const std::string folder = "/home/user/Stuff";
  const std::string anonymous = "/opt/Anon.app";
  const std::string ours = "/usr/share/applications/org.tavelin.Tavelin.desktop";
  const std::string elsewhere = "/home/user/Downloads/org.example.Other.desktop";
  // Each path fails a different check: a folder that is not in applicationBundles, an application
  // with no id, the application's own entry, and an id the desktop does not resolve.
  desktop.applicationBundles.insert({anonymous, ours, elsewhere});
  files.applications[anonymous] = {std::nullopt};
  files.applications[ours] = {"org.tavelin.tavelin"};
  files.applications[elsewhere] = {"org.example.Other"};
  const Settings before = core.settings();

  struct Case {
    std::string path;
    std::string sentence;
    double linger;
  };
  for (const Case& c : std::vector<Case>{
           {folder, "Stuff is not an application.", 4},
           {anonymous, "Anon has no desktop entry id, so Tavelin could not find it again.", 4},
           {ours, "Tavelin cannot be its own terminal.", 4},
           {elsewhere,
            "The desktop will not open org.example.Other from where it is. Move it to an applications folder and choose it again.", 8},
       }) {
    SCOPED_TRACE(c.path);
    model->adopt(c.path);
    expectSaid(Status::failed, c.sentence, c.linger);
  }
  // None of the refusals change the settings or the list. Only the last path got far enough to be
  // registered before it was refused.
  EXPECT_EQ(core.settings(), before);
  EXPECT_THAT(listed(), ElementsAre(kFallback, kKitty));
  // Only an application that could be looked up by its id was registered.
  EXPECT_THAT(files.registered, ElementsAre(elsewhere));
}

TEST_F(TerminalPaneTest, BrowsingAdoptsTheChosenApplicationAsTheDefault) {
  // With no chosen path the panel counts as cancelled, and nothing is said.
  temp.dialogs.chosenPath.reset();
  model->browse();
  EXPECT_EQ(line(), "");
  ASSERT_EQ(temp.dialogs.openPanels.size(), 1u);
  // The panel allows a single application only and carries the Make Default prompt.
  EXPECT_EQ(temp.dialogs.openPanels[0], (OpenPanelRequest{.applicationsOnly = true,
                                                          .canChooseDirectories = false,
                                                          .allowsMultipleSelection = false,
                                                          .directory = {},
                                                          .prompt = "Make Default",
                                                          .message = "Choose a terminal to make the default."}));

  temp.dialogs.chosenPath = kExampleEntry;
  // A chosen application is added to the store's list and becomes the default at once, and the
  // message names it by its id.
  model->browse();
  EXPECT_EQ(core.settings().terminal, kExample);
  EXPECT_THAT(core.settings().added_terminals, ElementsAre(kExample));
  EXPECT_THAT(listed(), ElementsAre(kFallback, kKitty, kExample));
  expectSaid(Status::ran, "org.example.Term is the default terminal.", 4);
}

TEST_F(TerminalPaneTest, ADropAdoptsItsFirstFile) {
  // An empty drop is declined. Otherwise the first path is adopted, and the folder after it has no
  // effect.
  EXPECT_FALSE(model->drop({}));
  EXPECT_TRUE(model->drop({kExampleEntry, "/home/user/Stuff"}));
  EXPECT_EQ(core.settings().terminal, kExample);
}

TEST_F(TerminalPaneTest, ATestIsSentOnceAndReportedByHowItWent) {
  change(core.store().set_default_terminal(kKitty));
  // While a test is out, the button reads Sending… and is disabled, so a second press records no
  // run.
  model->sendTest();
  EXPECT_EQ(model->testButtonTitle(), "Sending…");
  EXPECT_FALSE(model->testButtonEnabled());
  model->sendTest();  // the button is disabled; a second press changes nothing
  ASSERT_EQ(runs.runs.size(), 1u);
  // The test is a terminal command that echoes a fixed line, run with no target.
  EXPECT_EQ(runs.runs[0].action,
            KeyAction{KeyAction::TerminalCommand{"echo 'Tavelin: terminal actions open here.'"}});
  EXPECT_EQ(runs.runs[0].target, nullptr);

  // A null completion means success: the button is restored and the message lingers four seconds.
  // A failure shows its own message for eight.
  runs.runs[0].completion(std::nullopt);
  EXPECT_EQ(model->testButtonTitle(), "Send a test");
  EXPECT_TRUE(model->testButtonEnabled());
  expectSaid(Status::ran, "Sent a test to kitty.", 4);

  model->sendTest();
  runs.runs[1].completion(ActionFailure{Status::failed, "kitty could not be opened."});
  expectSaid(Status::failed, "kitty could not be opened.", 8);

  // A terminal the catalogue does not know may ignore what it is handed.
  change(core.store().add_terminal(kExample));
  // Adding the example makes it the default. Because the catalogue does not know it, a success
  // carries a warning and lingers eight seconds.
  model->sendTest();
  runs.runs[2].completion(std::nullopt);
  expectSaid(Status::ran,
             "Sent a test to org.example.Term. If the line did not appear there, it cannot run terminal actions.", 8);
}

TEST_F(TerminalPaneTest, ATestReportingAfterThePaneIsGoneIsIgnored) {
  // The completion arrives after the model is destroyed, and it must leave nothing pending on the
  // clock.
  model->sendTest();
  model.reset();
  runs.runs[0].completion(std::nullopt);
  EXPECT_EQ(temp.clock.pendingCount(), 0u);
}

}  // namespace
}  // namespace tavelin::app
