#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controllers/ScriptRunner.hpp"
#include "fakes/FakeAppleScriptEngine.hpp"
#include "fakes/ManualClock.hpp"
#include "fakes/Outcomes.hpp"
#include "platform/linux/foreign/NoAppleScriptEngine.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"

namespace tavelin::app {

namespace {

// The failure expected when the runner falls back to /bin/zsh on a machine where it is not
// installed.
const std::string missingZsh = "Could not start the shell /bin/zsh: No such file or directory.";

// Builds an Environment that answers only for "SHELL", with the given value, which may be absent;
// every other name gets nullopt, so the runner sees no other variables.
ScriptRunner::Environment shellIs(std::optional<std::string> shell) {
  return [shell = std::move(shell)](const std::string& name) {
    return name == "SHELL" ? shell : std::nullopt;
  };
}

// Notes what it is asked to start, then really starts it.
class RecordingProcesses final : public Processes {
 public:
  // One recorded launch; the defaulted equality lets a test compare a whole list of calls in one
  // expectation.
  struct Call {
    std::string executable;
    std::vector<std::string> arguments;
    bool operator==(const Call&) const = default;
  };

  // The call is recorded before delegating, so it is noted even when starting fails; the real
  // result, start errors included, is returned unchanged.
  std::expected<ProcessResult, std::string> run(const std::string& executable,
                                                const std::vector<std::string>& arguments) override {
    calls.push_back({executable, arguments});
    return real.run(executable, arguments);
  }

  std::vector<Call> calls;
  PosixProcesses real;
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Every run goes through here, so every test also checks that the
  // completion never comes from inside the call and comes exactly once, from
  // the main queue.
  template <typename Start>
  RunOutcome completed(Start start) {
    return testing::completedOnce(clock, std::move(start));
  }

  // Each call builds a fresh runner, so nothing carries over between cases except processes.calls,
  // which keeps growing until a test clears it.
  RunOutcome shell(std::optional<std::string> shellPath, const std::string& command) {
    ScriptRunner runner(clock, processes, engine, shellIs(std::move(shellPath)));
    return completed([&](auto done) { runner.runShell(command, done); });
  }

  // The shell is fixed to /bin/sh here because only the engine's answer matters for these runs.
  RunOutcome appleScript(AppleScriptEngine& interpreter, const std::string& source) {
    ScriptRunner runner(clock, processes, interpreter, shellIs("/bin/sh"));
    return completed([&](auto done) { runner.runAppleScript(source, done); });
  }

  testing::ManualClock clock;
  RecordingProcesses processes;
  testing::FakeAppleScriptEngine engine;
};

TEST_F(ScriptRunnerTest, ShellOutcomes) {
  struct Case {
    std::string shell;
    std::string command;
    RunOutcome outcome;
  };
  // Covers trimming of surrounding spaces and blank lines, stderr ignored on success, the exit
  // status used when stderr is empty or only whitespace, trimmed stderr preferred over stdout on
  // failure, invalid UTF-8 bytes turned into U+FFFD, and a shell that kills itself with SIGKILL
  // reported as 128 + 9 = 137. It also covers start errors that name the shell and give the
  // system's reason, either a missing file or a directory.
  const Case cases[] = {
      {"/bin/sh", "printf '\\n  two words \\n\\n'", RunOutcome::ran("two words")},
      {"/bin/bash", "echo fine >&2", RunOutcome::ran("")},
      {"/bin/sh", "exit 3", RunOutcome::failed("Exited 3.")},
      {"/bin/sh", "echo oops >&2; exit 1", RunOutcome::failed("oops")},
      {"/bin/sh", "echo out; echo '  err  ' >&2; exit 2", RunOutcome::failed("err")},
      {"/bin/sh", "printf ' \\n' >&2; exit 4", RunOutcome::failed("Exited 4.")},
      {"/bin/sh", "printf 'caf\\351 \\377'", RunOutcome::ran("caf\uFFFD \uFFFD")},
      {"/bin/sh", "kill -KILL $$", RunOutcome::failed("Exited 137.")},
      {"/nonexistent/shell", "echo hi",
       RunOutcome::failed("Could not start the shell /nonexistent/shell: No such file or directory.")},
      {"/etc", "echo hi", RunOutcome::failed("Could not start the shell /etc: Permission denied.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shell + " -c " + c.command);
    EXPECT_EQ(shell(c.shell, c.command), c.outcome);
  }
}

// date ends its output with a newline, so these checks show that the trailing line break is
// removed and no trailing space is left behind.
TEST_F(ScriptRunnerTest, DateGivesOneLineWithoutTheLineBreak) {
  const auto outcome = shell("/bin/sh", "date");
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::ran);
  EXPECT_FALSE(outcome.text.empty());
  EXPECT_EQ(outcome.text.find('\n'), std::string::npos);
  EXPECT_NE(outcome.text.back(), ' ');
}

// An empty SHELL names no program, so it falls back like an unset one.
TEST_F(ScriptRunnerTest, WithoutAShellAsksForZsh) {
  // Whether this machine has an executable /bin/zsh decides the expected outcome; the recorded
  // call is the same either way.
  const bool haveZsh = ::access("/bin/zsh", X_OK) == 0;
  for (const auto& value : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    SCOPED_TRACE(value ? "SHELL empty" : "SHELL unset");
    // The fixture's call list grows across runs, so it is emptied before each iteration for the
    // single-call comparison.
    processes.calls.clear();
    const auto outcome = shell(value, "echo hi");
    EXPECT_EQ(processes.calls,
              (std::vector<RecordingProcesses::Call>{{"/bin/zsh", {"-c", "echo hi"}}}));
    EXPECT_EQ(outcome, haveZsh ? RunOutcome::ran("hi") : RunOutcome::failed(missingZsh));
  }
}

// A process started without SHELL (by a service manager, an autostart entry)
// still runs commands: the real environment answers with the user's login
// shell from the user database instead of a shell that may not be installed.
TEST_F(ScriptRunnerTest, TheRealEnvironmentFallsBackToTheUsersLoginShell) {
  // The current SHELL is saved so the end of the test can put it back; if it was unset, it is
  // restored as unset.
  const char* saved = std::getenv("SHELL");
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  // The login shell recorded for this user is the value both the unset and the empty case must
  // produce; the test cannot go on without one.
  const auto expected = userDatabaseShell();
  ASSERT_TRUE(expected.has_value()) << "this user has no login shell recorded";
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(value ? "SHELL empty" : "SHELL unset");
    if (value) ::setenv("SHELL", value, 1); else ::unsetenv("SHELL");
    EXPECT_EQ(processEnvironment()("SHELL"), expected);
    processes.calls.clear();
    // This runner gets the real processEnvironment lookup instead of shellIs, so the shell it
    // starts comes from the fallback under test.
    ScriptRunner runner(clock, processes, engine, processEnvironment());
    EXPECT_EQ(completed([&](auto done) { runner.runShell("echo hi", done); }), RunOutcome::ran("hi"));
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls.front().executable, *expected);
  }
  ::setenv("SHELL", "/bin/sh", 1);
  EXPECT_EQ(processEnvironment()("SHELL"), "/bin/sh");
  if (restore) ::setenv("SHELL", restore->c_str(), 1); else ::unsetenv("SHELL");
}

TEST_F(ScriptRunnerTest, HandsTheShellExactlyDashCAndTheCommand) {
  // mkdtemp replaces the trailing XXXXXX in place and creates the directory, and returns null if
  // it cannot.
  char pattern[] = "/tmp/tavelin-shell-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const auto reporter = folder / "reporting-shell";
  std::ofstream(reporter) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\"\n";
  // owner_all gives the owner read, write and execute, so the script can be started as a shell.
  std::filesystem::permissions(reporter, std::filesystem::perms::owner_all);

  const auto outcome = shell(reporter.string(), "echo 'a  b' \"$HOME\"");
  // The folder is removed before the expectation so that a failed check does not leave it behind.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(outcome, RunOutcome::ran("2|-c|echo 'a  b' \"$HOME\"|"));
}

// The shell keeps its standard output open while it fills standard error far
// beyond what a pipe holds; the outcome keeps the end and says how much went.
TEST_F(ScriptRunnerTest, AMebibyteOnStandardErrorDoesNotStall) {
  // 1048576 x's plus a newline make 1048577 bytes on stderr. The expected drop count of 983041
  // means 65536 bytes are kept, and the last of them is the newline that trimming removes, which
  // leaves kKeptOutputBytes - 1 x's after the ellipsis.
  const auto outcome = shell("/bin/sh", "head -c 1048576 /dev/zero | tr '\\0' x >&2; echo >&2; exit 1");
  EXPECT_EQ(outcome, RunOutcome::failed("\u2026" + std::string(kKeptOutputBytes - 1, 'x') +
                                        " (983041 earlier bytes dropped)"));
}

// Output the run did not keep is counted where the output is shown.
TEST(ShellOutcome, SaysHowMuchOutputWasDropped) {
  // Wraps a hand-built ProcessResult so shellOutcome is checked without starting anything; the
  // last two numbers are the dropped byte counts for stdout and stderr.
  const auto result = [](int status, std::string out, std::string err, std::uint64_t outDropped,
                          std::uint64_t errDropped) {
    return std::expected<ProcessResult, std::string>(
        ProcessResult{status, std::move(out), std::move(err), outDropped, errDropped});
  };
  // With bytes dropped, the kept text is trimmed, gets an ellipsis in front and the count after
  // it; with nothing dropped, no note is added; on failure the note uses stderr's count.
  EXPECT_EQ(shellOutcome("/bin/sh", result(0, "y\ny\n", "", 104792064, 0)),
            RunOutcome::ran("\u2026y\ny (104792064 earlier bytes dropped)"));
  EXPECT_EQ(shellOutcome("/bin/sh", result(0, "all of it\n", "", 0, 0)), RunOutcome::ran("all of it"));
  EXPECT_EQ(shellOutcome("/bin/sh", result(1, "", "no\n", 0, 7)),
            RunOutcome::failed("\u2026no (7 earlier bytes dropped)"));
}

TEST_F(ScriptRunnerTest, AppleScriptOutcomes) {
  using Error = AppleScriptResult::Error;
  struct Case {
    AppleScriptResult result;
    RunOutcome outcome;
  };
  // Ran text passes through and a missing value reads as empty. Errors join the application, the
  // message and an optional number; -1743 gets its own sentence naming the application; an error
  // with neither application nor message falls back to "AppleScript: no reason given".
  const Case cases[] = {
      {{AppleScriptResult::Ran{"42"}}, RunOutcome::ran("42")},
      {{AppleScriptResult::Ran{std::nullopt}}, RunOutcome::ran("")},
      {{AppleScriptResult::NotCompiled{}}, RunOutcome::failed("That AppleScript could not be compiled.")},
      {{Error{"Finder", "Can\u2019t get window 1.", -1728}},
       RunOutcome::failed("Finder: Can\u2019t get window 1. (-1728)")},
      {{Error{"Finder", "Can\u2019t get window 1.", std::nullopt}},
       RunOutcome::failed("Finder: Can\u2019t get window 1.")},
      {{Error{"Terminal", "Not authorized to send Apple events to Terminal.", -1743}},
       RunOutcome::failed("The system has not let Tavelin control Terminal.")},
      {{Error{std::nullopt, std::nullopt, -2753}}, RunOutcome::failed("AppleScript: no reason given (-2753)")},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own source text, so checking the engine's last recorded source proves
    // that this case's script reached it.
    const std::string source = "script " + std::to_string(++n);
    SCOPED_TRACE(source);
    engine.answerNext(c.result);
    EXPECT_EQ(appleScript(engine, source), c.outcome);
    EXPECT_EQ(engine.sources().back(), source);
  }
}

TEST_F(ScriptRunnerTest, AppleScriptOnLinuxSaysThereIsNoInterpreter) {
  // The Linux engine takes the fake's place, and every source gives the same fixed sentence.
  NoAppleScriptEngine none;
  EXPECT_EQ(appleScript(none, "return 42"),
            RunOutcome::failed("This system has no AppleScript interpreter, so AppleScript actions cannot run."));
}

}  // namespace
}  // namespace tavelin::app
