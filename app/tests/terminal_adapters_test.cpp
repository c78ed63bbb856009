// The dispatcher and the six adapters against a scripted desktop: what each
// terminal is handed, the fallback, and what a failure reports.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controllers/ScriptRunner.hpp"
#include "controllers/terminal/AppleScriptTerminalAdapter.hpp"
#include "controllers/terminal/LoginShell.hpp"
#include "controllers/terminal/TerminalAdapters.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "fakes/FakeAppleScriptEngine.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeProcesses.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/ManualClock.hpp"
#include "fakes/Outcomes.hpp"
#include "platform/linux/posix/ProcessEnvironment.hpp"

namespace tavelin::app {

namespace {

using testing::FakeProcesses;
using Call = FakeProcesses::Call;

// Bundle ids, each installed by the fixture at a path of its own; "other" is installed at a path
// with a space in it.
const std::string appleTerminal = "com.apple.Terminal";
const std::string iTerm = "com.googlecode.iterm2";
const std::string wezTerm = "com.github.wez.wezterm";
const std::string alacritty = "org.alacritty";
const std::string kitty = "net.kovidgoyal.kitty";
const std::string ghostty = "com.mitchellh.ghostty";
const std::string other = "org.example.Term";

const std::string wezTermURL = "/Applications/WezTerm.app";
const std::string alacrittyURL = "/Applications/Alacritty.app";
const std::string alacrittyProgram = "/Applications/Alacritty.app/Contents/MacOS/alacritty";
// The only path the fixture's isExecutableFile accepts until a test clears executables.
const std::string wezterm = "/usr/bin/wezterm";

// Holds quotes, && and a backslash, so every adapter's quoting is put to work.
const std::string command = R"(make "test" && echo \done)";

// What the login shell adds after every adapter's own arguments, for the
// fixture's SHELL of /usr/bin/fish.
std::vector<std::string> thenLoginShell(std::vector<std::string> before) {
  // After the command, the login shell is exec'd, so the window stays on an interactive shell once
  // the command ends.
  before.insert(before.end(), {"/usr/bin/fish", "-lc", command + "\nexec /usr/bin/fish -l"});
  return before;
}

struct Launch {
  std::string url;
  std::vector<std::string> arguments;
  bool newInstance = false;
  bool operator==(const Launch&) const = default;
};

// gtest finds this by argument-dependent lookup and uses it to print a Launch in failure messages.
[[maybe_unused]] void PrintTo(const Launch& launch, std::ostream* out) {
  *out << launch.url << (launch.newInstance ? " (new instance)" : "") << " with";
  for (const auto& argument : launch.arguments) *out << " [" << argument << "]";
}

struct Case {
  const char* name;
  std::string bundleId;
  bool running = false;
  // Results queued per executable, used in the order the programs are run.
  std::vector<std::pair<std::string, FakeProcesses::Result>> answers;
  std::vector<Call> calls;        // the command-line programs run, in order
  std::vector<Launch> launches;   // the applications opened, in order
  // The expected outcome; the default is success with empty output.
  RunOutcome outcome = RunOutcome::ran("");
};

class TerminalAdaptersTest : public ::testing::Test {
 protected:
  TerminalAdaptersTest() {
    for (const auto& [id, url] : std::map<std::string, std::string>{{appleTerminal, "/Applications/Terminal.app"},
                                                                    {iTerm, "/Applications/iTerm.app"},
                                                                    {wezTerm, wezTermURL},
                                                                    {alacritty, alacrittyURL},
                                                                    {kitty, "/Applications/kitty.app"},
                                                                    {ghostty, "/Applications/Ghostty.app"},
                                                                    {other, "/opt/Example Term.app"}}) {
      desktop.install(id, url);
    }
  }

  struct Finished {
    RunOutcome outcome;
    bool immediate;  // completed before run returned
  };

  // Checks on every run that the completion comes exactly once.
  Finished run(const std::string& bundleId) {
    // immediate is taken before drain, so it tells a completion inside adapters.run from one
    // delivered from the clock's queue. A missing completion becomes a placeholder failure after
    // the count expectation has already failed.
    std::vector<RunOutcome> outcomes;
    adapters.run(command, bundleId, [&outcomes](RunOutcome outcome) { outcomes.push_back(std::move(outcome)); });
    const bool immediate = !outcomes.empty();
    clock.drain();
    EXPECT_EQ(outcomes.size(), 1u);
    return {outcomes.empty() ? RunOutcome::failed("<no completion>") : outcomes.front(), immediate};
  }

  std::vector<Launch> launches() const {
    std::vector<Launch> seen;
    for (const auto& opened : desktop.opened) {
      // Every open is also checked not to add to recent items.
      EXPECT_FALSE(opened.configuration.addsToRecentItems) << opened.url;
      seen.push_back({opened.url, opened.configuration.arguments, opened.configuration.createsNewInstance});
    }
    return seen;
  }

  void check(const Case& c) {
    SCOPED_TRACE(c.name);
    desktop.opened.clear();
    // Optionally marks the terminal as running for this case only; it is flagged terminated once
    // the case is done.
    auto running = c.running ? desktop.addApp("terminal", c.bundleId) : nullptr;
    for (const auto& [executable, result] : c.answers) processes.answer(executable, result);
    // The count of calls before the run, so only this run's calls are compared.
    const auto before = processes.calls().size();

    const auto finished = run(c.bundleId);
    EXPECT_EQ(finished.outcome, c.outcome);
    EXPECT_FALSE(finished.immediate) << "completed inside the call, not from the main queue";
    const auto calls = processes.calls();
    // The cast to long gives the iterator offset a signed type.
    EXPECT_EQ(std::vector<Call>(calls.begin() + static_cast<long>(before), calls.end()), c.calls);
    EXPECT_EQ(launches(), c.launches);
    if (running) running->terminated = true;
  }

  // SHELL is what thenLoginShell's /usr/bin/fish comes from.
  std::map<std::string, std::string> environment{
      {"SHELL", "/usr/bin/fish"}, {"PATH", "/nix/bin::/usr/bin"}, {"HOME", "/home/ada"}};
  std::set<std::string> executables{wezterm};

  testing::ManualClock clock;
  testing::FakeDesktop desktop;
  FakeProcesses processes;
  testing::FakeAppleScriptEngine engine;
  testing::LogRecorder log;
  ScriptRunner scripts{clock, processes, engine, processEnvironment()};
  // The launcher reads the environment, checks executables and gets display names only through
  // these hooks, so the fixture's map and set decide all three.
  TerminalLaunch launch{clock, desktop, processes,
                        TerminalLaunch::System{
                            .environment = [this](const std::string& name) -> std::optional<std::string> {
                              const auto found = environment.find(name);
                              if (found == environment.end()) return std::nullopt;
                              return found->second;
                            },
                            .isExecutableFile = [this](const std::string& path) { return executables.contains(path); },
                            .displayName = displayNameAtPath,
                        }};
  // Declared after launch and scripts, and members are built in declaration order, so both exist
  // before the adapters take them.
  TerminalAdapters adapters{launch, scripts};
};

// Two panes are active, but pane 7's window is focused; the spawn cases expect --pane-id 7, so the
// focused window wins.
const std::string focusedPane7 = R"([{"pane_id":3,"is_active":true},{"pane_id":7,"is_active":true,"window_is_focused":true}])";

TEST_F(TerminalAdaptersTest, HandsEachTerminalItsArgumentList) {
  const std::vector<std::string> list{"cli", "list", "--format", "json"};
  // For a running WezTerm, the adapter lists the panes and spawns into the focused one, or without
  // a pane id when there is none or the listing exits non-zero, even with usable output. It then
  // opens the app with no arguments and no new instance. When WezTerm is not running, a new
  // instance is opened with start --. Alacritty sends msg create-window when running, otherwise it
  // opens a new instance with -e. kitty is always opened as a single instance in its own group,
  // running or not.
  const Case cases[] = {
      {"WezTerm, running, pane found", wezTerm, true,
       {{wezterm, FakeProcesses::exited(0, focusedPane7)}, {wezterm, FakeProcesses::exited(0, "42\n")}},
       {{wezterm, list}, {wezterm, thenLoginShell({"cli", "spawn", "--pane-id", "7", "--"})}},
       {{wezTermURL, {}, false}}},
      {"WezTerm, running, no pane", wezTerm, true,
       {{wezterm, FakeProcesses::exited(0, "[]")}, {wezterm, FakeProcesses::exited(0)}},
       {{wezterm, list}, {wezterm, thenLoginShell({"cli", "spawn", "--"})}},
       {{wezTermURL, {}, false}}},
      {"WezTerm, running, listing failed", wezTerm, true,
       {{wezterm, FakeProcesses::exited(1, focusedPane7, "no mux")}, {wezterm, FakeProcesses::exited(0)}},
       {{wezterm, list}, {wezterm, thenLoginShell({"cli", "spawn", "--"})}},
       {{wezTermURL, {}, false}}},
      {"WezTerm, not running", wezTerm, false, {}, {}, {{wezTermURL, thenLoginShell({"start", "--"}), true}}},
      {"Alacritty, running", alacritty, true, {{alacrittyProgram, FakeProcesses::exited(0)}},
       {{alacrittyProgram, thenLoginShell({"msg", "create-window", "-e"})}},
       {{alacrittyURL, {}, false}}},
      {"Alacritty, not running", alacritty, false, {}, {}, {{alacrittyURL, thenLoginShell({"-e"}), true}}},
      {"kitty", kitty, false, {}, {},
       {{"/Applications/kitty.app", thenLoginShell({"--single-instance", "--instance-group=tavelin"}), true}}},
      {"kitty, running", kitty, true, {}, {},
       {{"/Applications/kitty.app", thenLoginShell({"--single-instance", "--instance-group=tavelin"}), true}}},
      {"Ghostty, a recognised terminal driven with -e", ghostty, false, {}, {},
       {{"/Applications/Ghostty.app", thenLoginShell({"-e"}), true}}},
      {"any other terminal", other, false, {}, {}, {{"/opt/Example Term.app", thenLoginShell({"-e"}), true}}},
  };
  for (const auto& c : cases) check(c);
}

// The terminals of a Linux desktop, each by its desktop entry and the program
// the entry runs: every one gets the command line that runs the login shell
// in a new window of its own, after its own convention.
TEST_F(TerminalAdaptersTest, EachLinuxTerminalGetsItsOwnCommandLine) {
  // For the terminal that takes the whole shell line as one argument, the command is quoted into a
  // single word with shell_word.
  const std::string loginShell = "/usr/bin/fish -lc " + shell_word(command + "\nexec /usr/bin/fish -l");
  const std::vector<std::pair<std::string, std::vector<std::string>>> table{
      {"xterm", {"-e"}},
      {"uxterm", {"-e"}},
      {"urxvt", {"-e"}},
      {"gnome-terminal", {"--"}},
      {"konsole", {"-e"}},
      {"xfce4-terminal", {"-x"}},
      {"mate-terminal", {"-x"}},
      {"lxterminal", {"-e"}},
      {"qterminal", {"-e"}},
      {"tilix", {"-e", loginShell}},
      {"terminator", {"-x"}},
      {"foot", {}},
      {"kitty", {}},
      {"alacritty", {"-e"}},
      {"wezterm", {"start", "--"}},
      {"st", {"-e"}},
      {"stterm", {"-e"}},
      {"gnome-terminal.wrapper", {"-e"}},
      {"xdg-terminal-exec", {}},
      {"some-new-terminal", {"-e"}},
  };
  for (const auto& [program, before] : table) {
    const std::string id = "entry-" + program;
    const std::string url = "/usr/share/applications/" + id + ".desktop";
    desktop.install(id, url);
    desktop.applicationPrograms[url] = "/usr/bin/" + program;
    // Only tilix's entry is two elements starting with -e. Its list is the whole argument list,
    // not a prefix for thenLoginShell.
    const bool oneString = before.size() == 2 && before[0] == "-e";
    check({program.c_str(), id, false, {}, {}, {{url, oneString ? before : thenLoginShell(before), true}}});
  }
}

// The fallback stands for the desktop's terminal program (x-terminal-emulator,
// a link to the real one), which decides the command line.
TEST_F(TerminalAdaptersTest, TheFallbackIsDrivenAsTheProgramItLinksTo) {
  // Apple Terminal's id is installed at the fallback program, which the desktop resolves to
  // gnome-terminal. With no interpreter, nothing is scripted, so the uninstalled "other" falls
  // back to a plain launch that takes gnome-terminal's -- form.
  desktop.installed.clear();
  desktop.install(appleTerminal, "/usr/bin/x-terminal-emulator");
  desktop.applicationPrograms["/usr/bin/x-terminal-emulator"] = "/usr/bin/gnome-terminal";
  engine.interpreter = false;
  check({"fallback", other, false, {}, {}, {{"/usr/bin/x-terminal-emulator", thenLoginShell({"--"}), true}}});
}

// On Linux Alacritty's location is its entry; the message goes to the program
// the entry runs.
TEST_F(TerminalAdaptersTest, AlacrittyMessagesTheProgramItsEntryRuns) {
  // The entry replaces the fixture's install; the msg call goes to the program the entry runs, and
  // the entry itself is what gets opened.
  const std::string entry = "/usr/share/applications/Alacritty.desktop";
  desktop.installed.clear();
  desktop.install(alacritty, entry);
  desktop.applicationPrograms[entry] = "/usr/bin/alacritty";
  check({"running", alacritty, true, {{"/usr/bin/alacritty", FakeProcesses::exited(0)}},
         {{"/usr/bin/alacritty", thenLoginShell({"msg", "create-window", "-e"})}}, {{entry, {}, false}}});
}

TEST_F(TerminalAdaptersTest, WhenACommandLineProgramFails) {
  const std::vector<std::string> list{"cli", "list", "--format", "json"};
  const auto spawnIn7 = thenLoginShell({"cli", "spawn", "--pane-id", "7", "--"});
  const auto message = thenLoginShell({"msg", "create-window", "-e"});
  const Case cases[] = {
      // A refused spawn is the action's failure: no second WezTerm is started.
      {"WezTerm spawn refused with a reason", wezTerm, true,
       {{wezterm, FakeProcesses::exited(0, focusedPane7)},
        {wezterm, FakeProcesses::exited(1, "", "  error: pane 7 is gone\n")}},
       {{wezterm, list}, {wezterm, spawnIn7}}, {}, RunOutcome::failed("error: pane 7 is gone")},
      {"WezTerm spawn refused silently", wezTerm, true,
       {{wezterm, FakeProcesses::exited(0, focusedPane7)}, {wezterm, FakeProcesses::exited(2)}},
       {{wezterm, list}, {wezterm, spawnIn7}}, {}, RunOutcome::failed("wezterm exited 2.")},
      // A refused message is not reported: a new instance runs the command.
      {"Alacritty message refused", alacritty, true,
       {{alacrittyProgram, FakeProcesses::exited(1, "", "no socket")}}, {{alacrittyProgram, message}},
       {{alacrittyURL, thenLoginShell({"-e"}), true}}},
      {"Alacritty program missing", alacritty, true, {}, {{alacrittyProgram, message}},
       {{alacrittyURL, thenLoginShell({"-e"}), true}}},
  };
  for (const auto& c : cases) check(c);
}

// Checked first, and reported at once, whether or not WezTerm runs.
TEST_F(TerminalAdaptersTest, WithoutTheWeztermProgramNothingIsStarted) {
  // With executables empty, no wezterm path counts as executable. The failure comes inside the
  // call, before any program runs or app opens, in both states.
  executables.clear();
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "not running");
    auto app = running ? desktop.addApp("WezTerm", wezTerm) : nullptr;
    const auto finished = run(wezTerm);
    EXPECT_EQ(finished.outcome, RunOutcome::failed("The wezterm executable is not on this computer."));
    EXPECT_TRUE(finished.immediate);
  }
  EXPECT_TRUE(processes.calls().empty());
  EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(TerminalAdaptersTest, AppleScriptTerminalsGetTheirScriptAndItsOutcomeUnchanged) {
  struct ScriptCase {
    std::string bundleId;
    std::string script;
    AppleScriptResult answer;
  };
  const ScriptCase cases[] = {
      {appleTerminal, appleTerminalScript(command), {AppleScriptResult::Ran{"tab 1 of window id 4"}}},
      {iTerm, iTermScript(command),
       {AppleScriptResult::Error{"iTerm", "Not authorized to send Apple events to iTerm.", -1743}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundleId);
    // The engine's next answer is queued. The adapter must send exactly the script built for the
    // terminal and hand back that answer's outcome through appleScriptOutcome, with no processes
    // and no app opens.
    engine.answerNext(c.answer);
    const auto finished = run(c.bundleId);
    EXPECT_EQ(engine.sources().back(), c.script);
    EXPECT_EQ(finished.outcome, appleScriptOutcome(c.answer));
    EXPECT_FALSE(finished.immediate);
  }
  EXPECT_TRUE(desktop.opened.empty());
  EXPECT_TRUE(processes.calls().empty());
}

// Where there is no interpreter, the scripted terminals are started as any
// other terminal is.
TEST_F(TerminalAdaptersTest, WithoutAnAppleScriptInterpreterScriptedTerminalsTakeTheCommandAfterDashE) {
  // With no interpreter, Terminal and iTerm get a new instance with -e and the login shell, and no
  // script is ever sent.
  engine.interpreter = false;
  for (const auto& [bundleId, url] : {std::pair{appleTerminal, "/Applications/Terminal.app"},
                                      std::pair{iTerm, "/Applications/iTerm.app"}}) {
    SCOPED_TRACE(bundleId);
    desktop.opened.clear();
    EXPECT_EQ(run(bundleId).outcome, RunOutcome::ran(""));
    EXPECT_EQ(launches(), (std::vector<Launch>{{url, thenLoginShell({"-e"}), true}}));
  }
  EXPECT_TRUE(engine.sources().empty());
}

TEST_F(TerminalAdaptersTest, AMissingDefaultFallsBackToAppleTerminal) {
  struct FallbackCase {
    const char* name;
    std::string preferred;
    bool fallbackInstalled;
    std::vector<std::string> warnings;
    RunOutcome outcome;
  };
  const FallbackCase cases[] = {
      {"recognised default missing", kitty, true,
       {"kitty is the default terminal but not on this computer \u2014 using Apple Terminal."}, RunOutcome::ran("")},
      {"other default missing, named by its id", "org.example.Gone", true,
       {"org.example.Gone is the default terminal but not on this computer \u2014 using Apple Terminal."},
       RunOutcome::ran("")},
      {"fallback missing too", kitty, false,
       {"kitty is the default terminal but not on this computer \u2014 using System default terminal."},
       RunOutcome::failed("There is no terminal on this computer to run the command in.")},
      // Naming Apple Terminal as missing and as the way out says nothing the
      // failure does not.
      {"the default is the missing fallback", "COM.APPLE.TERMINAL", false, {},
       RunOutcome::failed("There is no terminal on this computer to run the command in.")},
  };
  // kitty is removed once, before the cases, so each case's default is missing; Apple Terminal is
  // installed or removed per case.
  desktop.installed.erase(kitty);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    if (c.fallbackInstalled) {
      desktop.install(appleTerminal, "/Applications/Terminal.app");
    } else {
      desktop.installed.erase(appleTerminal);
    }
    const auto scriptsBefore = engine.sources().size();

    const auto finished = run(c.preferred);
    EXPECT_EQ(finished.outcome, c.outcome);
    std::vector<std::string> warnings;
    for (const auto& line : log.lines()) {
      // Only lines at the Default log level count as warnings.
      if (line.level == LogLevel::Default) warnings.push_back(line.message);
    }
    EXPECT_EQ(warnings, c.warnings);
    const auto sources = engine.sources();
    if (c.fallbackInstalled) {
      ASSERT_EQ(sources.size(), scriptsBefore + 1);
      EXPECT_EQ(sources.back(), appleTerminalScript(command));
    } else {
      EXPECT_EQ(sources.size(), scriptsBefore);
      EXPECT_TRUE(finished.immediate);
    }
  }
  EXPECT_TRUE(desktop.opened.empty());
}

}  // namespace
}  // namespace tavelin::app
