// The pieces terminal launch builds from plain inputs: the two AppleScript
// scripts, the login-shell wrapping, the wezterm search and the pane choice.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controllers/terminal/AppleScriptTerminalAdapter.hpp"
#include "controllers/terminal/LoginShell.hpp"
#include "controllers/terminal/WezTermAdapter.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "temp_dir.hpp"

namespace tavelin::app {
namespace {

// Quotes, a backslash, a line break, and an escaped quote that shows whether
// backslashes were doubled before quotes were escaped.
const std::string trickyCommand = R"(say "hi" \ "there")" "\n" R"(echo \"x\")";
// Each backslash is doubled and each quote gains one backslash, so `echo \"x\"` becomes `echo
// \\\"x\\\"`. Escaping quotes first and then doubling backslashes would also double the
// backslashes just added, giving a different last line, so that line shows which order was used.
const std::string trickyEscaped = R"(say \"hi\" \\ \"there\")" "\n" R"(echo \\\"x\\\")";

// The script looks through every window's tabs for the first one that is not busy. `exit repeat`
// only leaves the inner loop, so the outer loop checks idleTab again before moving to the next
// window. With no idle tab, `do script` without a target opens a new window.
TEST(TerminalAppleScript, AppleTerminalRunsTheCommandInAnIdleTabOrANewWindow) {
  const std::string expected =
      "tell application \"Terminal\"\n"
      "    activate\n"
      "    set idleTab to missing value\n"
      "    repeat with w in windows\n"
      "        repeat with t in tabs of w\n"
      "            if not busy of t then\n"
      "                set idleTab to t\n"
      "                exit repeat\n"
      "            end if\n"
      "        end repeat\n"
      "        if idleTab is not missing value then exit repeat\n"
      "    end repeat\n"
      "    if idleTab is missing value then\n"
      "        do script \"" + trickyEscaped + "\"\n"
      "    else\n"
      "        do script \"" + trickyEscaped + "\" in idleTab\n"
      "    end if\n"
      "end tell";
  // The comparison is exact, so the indentation and line breaks of the generated script are part
  // of what is tested.
  EXPECT_EQ(appleTerminalScript(trickyCommand), expected);
}

TEST(TerminalAppleScript, ITermWritesTheCommandIntoANewWindowOrTab) {
  // With no window open, iTerm gets a new window; otherwise it gets a new tab in the current
  // window. The command is typed into the new session with `write text` and is escaped the same
  // way as for Terminal.
  const std::string expected =
      "tell application \"iTerm\"\n"
      "    activate\n"
      "    if (count of windows) = 0 then\n"
      "        set w to (create window with default profile)\n"
      "        tell current session of w to write text \"" + trickyEscaped + "\"\n"
      "    else\n"
      "        tell current window\n"
      "            set t to (create tab with default profile)\n"
      "            tell current session of t to write text \"" + trickyEscaped + "\"\n"
      "        end tell\n"
      "    end if\n"
      "end tell";
  // The same tricky command and the same escaped form are used, so both scripts must escape text
  // identically.
  EXPECT_EQ(iTermScript(trickyCommand), expected);
}

// The result is the argument vector: the shell path as given, `-lc`, and the command followed by a
// line that execs the same shell as a login shell, so the window stays open after the command
// ends. An unset or empty shell falls back to /bin/zsh.
TEST(LoginShell, WrapsTheCommandSoALoginShellStaysOpen) {
  struct Case {
    std::optional<std::string> shell;
    std::string command;
    std::vector<std::string> arguments;
  };
  // A plain path such as /usr/local/bin/fish-3.7 stays bare on the exec line. A path with a space
  // or a quote is wrapped in single quotes, with each ' written as '\''. The first argument is
  // left as given, because it is passed directly and no shell reads it.
  const Case cases[] = {
      {"/bin/bash", "ls -la", {"/bin/bash", "-lc", "ls -la\nexec /bin/bash -l"}},
      {std::nullopt, "make test", {"/bin/zsh", "-lc", "make test\nexec /bin/zsh -l"}},
      {"", "make test", {"/bin/zsh", "-lc", "make test\nexec /bin/zsh -l"}},
      {"/usr/local/bin/fish-3.7", trickyCommand,
       {"/usr/local/bin/fish-3.7", "-lc", trickyCommand + "\nexec /usr/local/bin/fish-3.7 -l"}},
      // A path the shell would split or run as code is quoted on the exec line.
      {"/opt/my shells/fish", "ls", {"/opt/my shells/fish", "-lc", "ls\nexec '/opt/my shells/fish' -l"}},
      {"/tmp/it's;sh", "ls", {"/tmp/it's;sh", "-lc", "ls\nexec '/tmp/it'\\''s;sh' -l"}},
  };
  for (const auto& c : cases) {
    // An empty shell traces as an empty label, while an unset one shows `<unset>`, so the two
    // fallback cases can be told apart.
    SCOPED_TRACE(c.shell.value_or("<unset>"));
    EXPECT_EQ(LoginShell::arguments(c.command, c.shell), c.arguments);
  }
}

// The exec line read by a real shell: with a shell path holding a space, a
// quote and a `;`, the command runs and then exactly that program takes over.
TEST(LoginShell, TheExecLineStartsTheShellItNames) {
  tavelin::testing::TempDir home;
  // The folder name holds a quote, a `;` and a space, and each of these would break an unquoted
  // exec line.
  const auto folder = home / "it's; a shell";
  std::filesystem::create_directory(folder);
  const auto shell = folder / "sh";
  // The script named sh only prints `shell` followed by its arguments, so the output shows that it
  // was the program exec started and that it received `-l`.
  tavelin::testing::write_file(shell, "#!/bin/sh\nprintf 'shell %s\\n' \"$@\"\n");
  // owner_all makes the script executable; without it the exec on the last line would fail.
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);

  const auto arguments = LoginShell::arguments("echo ran", shell.string());
  // ASSERT rather than EXPECT, because arguments[2] is read next.
  ASSERT_EQ(arguments.size(), 3u);
  // Only the third argument, the script meant for -lc, is handed to /bin/sh -c, which reads it as
  // a real shell would.
  const auto result = PosixProcesses{}.run("/bin/sh", {"-c", arguments[2]});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->standardError, "");
  // `echo ran` prints first, then exec replaces /bin/sh with the script, which prints `shell -l`.
  // An empty standard error shows that no piece of the path was run as a separate command.
  EXPECT_EQ(result->standardOutput, "ran\nshell -l\n");
}

// findExecutable asks the callback about candidates in order and returns the first one it accepts.
// The callback is its only view of the file system. The cases pin the order: each non-empty PATH
// piece plus /wezterm, then /opt/homebrew/bin, /usr/local/bin, the home folder's .local/bin, and
// last the bundle's Contents/MacOS/wezterm.
TEST(WezTermExecutable, SearchesPathThenTheFixedPlaces) {
  const std::string url = "/Applications/WezTerm.app";
  const std::string bundled = "/Applications/WezTerm.app/Contents/MacOS/wezterm";
  struct Case {
    const char* name;
    std::optional<std::string> path;
    std::optional<std::string> home;
    std::set<std::string> executables;
    std::optional<std::string> found;
  };
  // An empty home folder yields no ~/.local candidate, so /.local/bin/wezterm is not found even
  // though the callback would accept it.
  const Case cases[] = {
      {"PATH in order", "/a:/b", "/home/ada", {"/b/wezterm", "/a/wezterm"}, "/a/wezterm"},
      // Read as the current folder or the root, an empty piece would hit one of
      // the first three.
      {"empty PATH pieces skipped", ":/a::/b:", "/home/ada", {"wezterm", "./wezterm", "/wezterm", "/b/wezterm"},
       "/b/wezterm"},
      {"PATH before the fixed places", "/b", "/home/ada", {"/usr/local/bin/wezterm", "/b/wezterm"}, "/b/wezterm"},
      {"fixed places in order", std::nullopt, "/home/ada",
       {bundled, "/home/ada/.local/bin/wezterm", "/usr/local/bin/wezterm", "/opt/homebrew/bin/wezterm"},
       "/opt/homebrew/bin/wezterm"},
      {"then /usr/local", "", "/home/ada", {bundled, "/home/ada/.local/bin/wezterm", "/usr/local/bin/wezterm"},
       "/usr/local/bin/wezterm"},
      {"then the home folder", "", "/home/ada", {bundled, "/home/ada/.local/bin/wezterm"},
       "/home/ada/.local/bin/wezterm"},
      {"then the application's own", "/a", "/home/ada", {bundled}, bundled},
      {"no home folder, no ~/.local", "", "", {"/.local/bin/wezterm"}, std::nullopt},
      {"nowhere", "/a:/b", std::nullopt, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    // The callback records every candidate it is asked about, so the test can see where the search
    // stopped.
    const auto found = WezTermAdapter::findExecutable(c.path, c.home, url, [&](const std::string& candidate) {
      asked.push_back(candidate);
      return c.executables.contains(candidate);
    });
    EXPECT_EQ(found, c.found);
    if (!c.found) {
      // When nothing is found, the bundled path must have been the final question, which shows the
      // search did not give up early.
      EXPECT_EQ(asked.back(), bundled) << "gave up before the last place";
    }
  }
}

// paneInFront parses a JSON array of pane objects. A pane that is both active and in the focused
// window wins over an earlier pane that is only active. When no active pane is focused, an active
// pane is still taken.
TEST(WezTermPane, ChoosesTheActivePaneOfTheFocusedWindow) {
  struct Case {
    const char* name;
    std::string listing;
    std::optional<std::int64_t> pane;
  };
  // Anything malformed gives no pane: flags that are not JSON booleans, text after the array, an
  // object instead of an array, or an array holding a non-object.
  const Case cases[] = {
      {"focused and active beats an earlier active",
       R"([{"pane_id":1,"is_active":true,"window_is_focused":false},
           {"pane_id":2,"is_active":false,"window_is_focused":true},
           {"pane_id":3,"is_active":true,"window_is_focused":true}])",
       3},
      {"only active", R"([{"pane_id":4,"is_active":false,"window_is_focused":true},{"pane_id":5,"is_active":true}])",
       5},
      {"a full listing",
       R"([{"window_id":0,"tab_id":0,"pane_id":12,"workspace":"default","size":{"rows":24,"cols":80},
            "title":"zsh","cwd":"file:///home/ada","is_active":true,"is_zoomed":false,
            "window_is_focused":true,"tty_name":"/dev/pts/3"}])" "\n",
       12},
      {"64-bit id", R"([{"pane_id":9007199254740993,"is_active":true}])", 9007199254740993},
      {"whole number written with a point", R"([{"pane_id":7.0,"is_active":true}])", 7},
      {"nothing active", R"([{"pane_id":1,"is_active":false,"window_is_focused":true}])", std::nullopt},
      {"flags that are not booleans", R"([{"pane_id":1,"is_active":"true"},{"pane_id":2,"is_active":1}])",
       std::nullopt},
      {"not JSON", "Error: failed to connect to the mux server", std::nullopt},
      {"JSON followed by more", R"([{"pane_id":1,"is_active":true}] [])", std::nullopt},
      {"empty array", "[]", std::nullopt},
      {"empty text", "", std::nullopt},
      {"an object, not an array", R"({"pane_id":1,"is_active":true})", std::nullopt},
      {"an array not only of objects", R"([1,{"pane_id":1,"is_active":true}])", std::nullopt},
      // The choice is made first: a chosen pane without a usable id is no pane,
      // not a reason to take the next one.
      {"pane_id missing", R"([{"is_active":true,"window_is_focused":true},{"pane_id":4,"is_active":true}])",
       std::nullopt},
      {"pane_id a string", R"([{"pane_id":"3","is_active":true}])", std::nullopt},
      {"pane_id a fraction", R"([{"pane_id":3.5,"is_active":true}])", std::nullopt},
      {"pane_id beyond 64 signed bits", R"([{"pane_id":18446744073709551615,"is_active":true}])", std::nullopt},
      {"deeply nested", std::string(1000000, '[') + std::string(1000000, ']'), std::nullopt},
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so reading it exactly shows the id
  // is not parsed through floating point. 7.0 is accepted as a whole number, while 3.5 and a value
  // past the signed 64-bit range are refused. The million-deep nesting must still come back as no
  // pane.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WezTermAdapter::paneInFront(c.listing), c.pane);
  }
}

}  // namespace
}  // namespace tavelin::app
