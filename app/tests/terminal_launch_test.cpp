// The shared launch operations: real programs through the real process
// runner, and the workspace's answers moved to the main queue.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "controllers/terminal/TerminalLaunch.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/ManualClock.hpp"
#include "fakes/Outcomes.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "temp_dir.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"

namespace tavelin::app {

namespace {

// The fixture runs TerminalLaunch against real processes and files, but with a fake desktop and a
// manual clock.
class TerminalLaunchTest : public ::testing::Test {
 protected:
  // The completion must wait for the main queue, then come exactly once.
  template <typename Start>
  RunOutcome completed(Start start) {
    return testing::completedOnce(clock, std::move(start));
  }

  testing::ManualClock clock;
  testing::FakeDesktop desktop;
  PosixProcesses processes;
  PosixFiles files;
  // Members are built in declaration order, and launch is built from the four members above, so it
  // must stay declared last.
  TerminalLaunch launch{clock, desktop, processes, TerminalLaunch::System::of(processEnvironment(), files)};
};

TEST_F(TerminalLaunchTest, ProcessReportsWhatARealProgramLeftBehind) {
  tavelin::testing::TempDir folder;
  const auto tool = (folder / "tool").string();
  // The tool prints its first argument to standard output and its second to standard error, both
  // through %b so that \n and octal escapes become bytes, then exits with its third argument as
  // the status.
  tavelin::testing::write_file(tool, "#!/bin/sh\nprintf '%b' \"$1\"; printf '%b' \"$2\" >&2; exit \"$3\"\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

  struct Case {
    std::string path;
    std::vector<std::string> arguments;  // standard output, standard error, status
    RunOutcome outcome;
  };
  // On a non-zero status the message is standard error trimmed, so "  bad flag \n\n" gives "bad
  // flag"; when that is blank the message is "<name> exited N.". On status zero the output is kept
  // untrimmed and standard error is ignored. A byte that is not valid UTF-8 on its own reads as
  // U+FFFD. In the long case, 100000 - 34464 = 65536 bytes are kept.
  const Case cases[] = {
      {tool, {"  out\\n", "  bad flag \\n\\n", "3"}, RunOutcome::failed("bad flag")},
      {tool, {"  out\\n", "a warning\\n", "0"}, RunOutcome::ran("  out\n")},
      {tool, {"out", " \\n", "4"}, RunOutcome::failed("tool exited 4.")},
      {tool, {"caf\\0351\\n", "", "0"}, RunOutcome::ran("caf\uFFFD\n")},
      {(folder / "absent").string(), {}, RunOutcome::failed("Could not run absent: No such file or directory")},
      // A terminal's program is run like a command: only the end of what it
      // says is kept, and the rest is counted.
      {tool, {"", std::string(100000, 'e'), "1"},
       RunOutcome::failed("\u2026" + std::string(kKeptOutputBytes, 'e') + " (34464 earlier bytes dropped)")},
  };
  for (const auto& c : cases) {
    // Arguments are cut to 20 characters so the trace stays readable for the 100000-byte case.
    SCOPED_TRACE(c.arguments.empty() ? c.path
                                     : c.arguments[0] + " | " + c.arguments[1].substr(0, 20) + " | " + c.arguments[2]);
    EXPECT_EQ(completed([&](auto done) { launch.process(c.path, c.arguments, done); }), c.outcome);
  }
}

// A failure names the application by its file name without the extension, for both an .app bundle
// and a .desktop entry; a success reports ran with empty output.
TEST_F(TerminalLaunchTest, OpenPassesItsOptionsAndReportsOnTheMainQueue) {
  struct Case {
    std::string url;
    bool newInstance;
    std::optional<std::string> error;
    RunOutcome outcome;
  };
  const Case cases[] = {
      {"/Applications/Example Term.app", true, std::nullopt, RunOutcome::ran("")},
      {"/Applications/Example Term.app", false, "The application is damaged.",
       RunOutcome::failed("Could not open Example Term: The application is damaged.")},
      {"/usr/share/applications/org.example.Term.desktop", true, "Exec line is empty.",
       RunOutcome::failed("Could not open org.example.Term: Exec line is empty.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Cleared for each case, so opened[0] is this case's request.
    desktop.opened.clear();
    // The workspace answers from a thread of its own.
    desktop.openHandler = [&](const std::string&, const OpenConfiguration&, std::function<void(OpenResult)> done) {
      // The answer arrives on another thread. The thread is joined, so c is still alive while it
      // runs.
      std::thread([&c, done] { done(OpenResult{nullptr, c.error}); }).join();
    };
    EXPECT_EQ(completed([&](auto done) { launch.open(c.url, {"-e", "top"}, c.newInstance, done); }), c.outcome);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].url, c.url);
    EXPECT_EQ(desktop.opened[0].configuration.arguments, (std::vector<std::string>{"-e", "top"}));
    EXPECT_EQ(desktop.opened[0].configuration.createsNewInstance, c.newInstance);
    // Every open is made without adding the application to the recent items.
    EXPECT_FALSE(desktop.opened[0].configuration.addsToRecentItems);
  }
}

// isRunning counts only copies with the matching id that have not terminated.
TEST_F(TerminalLaunchTest, OnlyACopyThatHasNotTerminatedCountsAsRunning) {
  const std::string id = "org.example.Term";
  EXPECT_FALSE(launch.isRunning(id));
  auto ended = desktop.addApp("Term", id);
  ended->terminated = true;
  desktop.addApp("Other", "org.example.Other");
  EXPECT_FALSE(launch.isRunning(id));
  desktop.addApp("Term", id);
  EXPECT_TRUE(launch.isRunning(id));
}

}  // namespace
}  // namespace tavelin::app
