/*
 * Runs KeyActions through ActionRunner with the real ScriptRunner, AppLauncher, WindowManager and
 * terminal launch behind it, all on fake processes and desktop and a manual clock. Each test
 * checks the failure, if any, the completion reports and the log lines written. An outcome reaches
 * its completion only when the clock is drained, which the run helper does for a single action and
 * the quit test does by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tavelin/action.hpp>

#include "controllers/ActionRunner.hpp"
#include "controllers/AppLauncher.hpp"
#include "controllers/ScriptRunner.hpp"
#include "controllers/WindowManager.hpp"
#include "controllers/terminal/TerminalAdapters.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "fakes/FakeAppleScriptEngine.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeProcesses.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using Line = testing::LogRecorder::Line;
using Failure = ActionRunner::Failure;

// The runner with every real performer behind it, each on fakes of the desktop.
class ActionRunnerTest : public ::testing::Test {
 protected:
  ActionRunnerTest() {
    // A single screen 1440 wide, which is why Move Left below yields a width of 720.
    desktop.screenList = {{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}}};
  }

  // Runs and returns what the completion said, checking it came exactly once.
  std::optional<Failure> run(const KeyAction& action, RunningApplicationRef target = nullptr) {
    int calls = 0;
    std::optional<Failure> answer;
    runner.run(action, std::move(target), [&](std::optional<Failure> failure) {
      ++calls;
      answer = std::move(failure);
    });
    // Draining runs what the runner queued, so the completion has come before its calls are
    // counted.
    clock.drain();
    EXPECT_EQ(calls, 1);
    return answer;
  }

  testing::ManualClock clock;
  testing::FakeDesktop desktop;
  testing::FakeProcesses processes;
  testing::FakeAppleScriptEngine appleScript;
  testing::LogRecorder log;
  // Only SHELL is known, as /bin/sh, so commands run through /bin/sh and answers are queued for
  // that path.
  ScriptRunner scripts{clock, processes, appleScript, [](const std::string& name) -> std::optional<std::string> {
                         if (name == "SHELL") return "/bin/sh";
                         return std::nullopt;
                       }};
  // The home folder handed to AppLauncher.
  AppLauncher apps{desktop, clock, [] { return std::string("/home/ada"); }};
  WindowManager windows{desktop, desktop, desktop};
  PosixFiles files;
  TerminalLaunch launch{clock, desktop, processes, TerminalLaunch::System::of(processEnvironment(), files)};
  TerminalAdapters terminals{launch, scripts};
  std::string defaultTerminal = "com.apple.Terminal";
  // defaultTerminal is read on each run, so a test can change it between runs.
  ActionRunner runner{scripts, apps, windows, terminals, [this] { return defaultTerminal; }};
};

TEST_F(ActionRunnerTest, EachOutcomeIsOneLogLineThenTheCompletion) {
  // Answers are taken in order, one per command: output, no output, then exit 2 with an error.
  processes.answer("/bin/sh", testing::FakeProcesses::exited(0, "Fri Dec 11\n"));
  processes.answer("/bin/sh", testing::FakeProcesses::exited(0, ""));
  processes.answer("/bin/sh", testing::FakeProcesses::exited(2, "", "no such thing\n"));

  EXPECT_EQ(run({KeyAction::Command{"date"}}), std::nullopt);
  EXPECT_EQ(run({KeyAction::Command{"true"}}), std::nullopt);
  // The failure's message is the error output without its line break.
  EXPECT_EQ(run({KeyAction::Command{"nope"}}), (Failure{Status::failed, "no such thing"}));
  // The AppleScript goes to the fake engine and logs a ran line with no started line before it.
  EXPECT_EQ(run({KeyAction::AppleScript{"return 42"}}), std::nullopt);
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Info, "started Command: \"date\""},
                                       Line{LogLevel::Info, "ran Command: \"date\" · Fri Dec 11"},
                                       Line{LogLevel::Info, "started Command: \"true\""},
                                       Line{LogLevel::Info, "ran Command: \"true\""},
                                       Line{LogLevel::Info, "started Command: \"nope\""},
                                       Line{LogLevel::Error, "failed Command: \"nope\" · no such thing"},
                                       Line{LogLevel::Info, "ran AppleScript: \"return 42\""}));
  // The shell gets the whole command as one argument after -c.
  EXPECT_THAT(processes.calls()[0].arguments, ElementsAre("-c", "date"));
}

TEST_F(ActionRunnerTest, WindowActionsMoveTheTargetNotTheFrontmost) {
  auto editor = desktop.addApp("Editor");
  auto other = desktop.addApp("Other");
  auto window = desktop.addWindow(editor, {{100, 75}, {800, 600}});
  // Other is frontmost, but the first run is aimed at Editor.
  desktop.frontmost = other;

  EXPECT_EQ(run({KeyAction::Window{WindowAction::MoveLeft}}, editor), std::nullopt);
  EXPECT_EQ(window->position, (Point{0, 75}));  // the bottom edge stays where it was
  EXPECT_EQ(window->size, (Size{720, 600}));

  const std::string sentence = "Other has no standard window in front.";
  // Without a target the frontmost Other is used, and it has no window.
  EXPECT_EQ(run({KeyAction::Window{WindowAction::MoveLeft}}), (Failure{Status::failed, sentence}));
  EXPECT_EQ(log.lines().back(), (Line{LogLevel::Error, "failed Window: Move Left · " + sentence}));
}

TEST_F(ActionRunnerTest, AppActionsOpenAndToggle) {
  // Gives the id a desktop file so Open can find it.
  desktop.install("org.example.editor", "/usr/share/applications/org.example.editor.desktop");
  EXPECT_EQ(run({KeyAction::App{{AppAction::Open{"org.example.editor"}}}}), std::nullopt);
  EXPECT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(run({KeyAction::App{{AppAction::Open{"org.example.none"}}}}),
            (Failure{Status::failed, "No application on this computer has the desktop entry id org.example.none."}));
  EXPECT_EQ(run({KeyAction::App{{AppAction::Toggle{}}}}),
            (Failure{Status::failed, "There is no other application to switch to yet."}));
  // The successful open is the first line; the two failures are logged after it.
  EXPECT_EQ(log.lines()[0], (Line{LogLevel::Info, "ran App: Open/Focus org.example.editor"}));
}

TEST_F(ActionRunnerTest, TerminalCommandsGoToTheDefaultTerminal) {
  defaultTerminal = "org.example.term";
  desktop.install("org.example.term", "/usr/share/applications/org.example.term.desktop");
  EXPECT_EQ(run({KeyAction::TerminalCommand{"ls -la"}}), std::nullopt);
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].url, "/usr/share/applications/org.example.term.desktop");
  // The terminal starts as a new instance of its desktop file with "-e" as its first argument.
  EXPECT_TRUE(desktop.opened[0].configuration.createsNewInstance);
  EXPECT_EQ(desktop.opened[0].configuration.arguments.front(), "-e");

  defaultTerminal = "org.example.gone";  // and the fallback is not installed either
  const auto failure = run({KeyAction::TerminalCommand{"top"}});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "There is no terminal on this computer to run the command in.");
  EXPECT_EQ(log.lines().back(),
            (Line{LogLevel::Error, "failed Terminal: \"top\" · There is no terminal on this computer to run the command in."}));
}

// A program sees each argument only up to its first NUL: such a command would
// run something shorter than the binding says, so none runs.
TEST_F(ActionRunnerTest, ACommandHoldingANulRunsNothing) {
  using namespace std::string_literals;
  const std::string sentence =
      "The command holds a NUL character, which cannot be handed to a program; nothing was run.";
  // The s suffix makes std::string literals that keep the NUL and what follows it; a plain literal
  // would end at the NUL.
  for (const KeyAction& action : {KeyAction{KeyAction::Command{"echo safe\0; rm -rf ~"s}},
                                  KeyAction{KeyAction::TerminalCommand{"ls\0 -la"s}}}) {
    SCOPED_TRACE(action_summary(action));
    log.clear();
    EXPECT_EQ(run(action), (Failure{Status::failed, sentence}));
    EXPECT_THAT(log.lines(),
                ElementsAre(Line{LogLevel::Error, "failed " + action_summary(action) + " · " + sentence}));
  }
  // Neither the shell nor the desktop was reached.
  EXPECT_TRUE(processes.calls().empty());
  EXPECT_TRUE(desktop.opened.empty());
}

// Quitting does not wait for commands; those still running are named.
TEST_F(ActionRunnerTest, CommandsStillRunningAtQuitAreLogged) {
  processes.answer("/bin/sh", testing::FakeProcesses::exited(0));
  processes.answer("/bin/sh", testing::FakeProcesses::exited(0));
  std::vector<std::optional<Failure>> answers;
  // Both runs start without the clock being drained, so neither completion has come back.
  runner.run({KeyAction::Command{"sleep 1000"}}, nullptr, [&](auto failure) { answers.push_back(failure); });
  runner.run({KeyAction::Command{"date"}}, nullptr, [&](auto failure) { answers.push_back(failure); });
  log.clear();
  runner.logStillRunning();  // neither outcome has reached the main thread yet
  const std::string stillRunning = "Still running at quit, left to finish on its own: ";
  EXPECT_THAT(log.lines(), ElementsAre(Line{LogLevel::Default, stillRunning + "Command: \"sleep 1000\""},
                                       Line{LogLevel::Default, stillRunning + "Command: \"date\""}));
  // Draining delivers both completions, after which neither is still running.
  clock.drain();
  EXPECT_EQ(answers.size(), 2u);
  log.clear();
  runner.logStillRunning();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tavelin::app
