/*
 * Builds the AppleScript that hands a shell command to Terminal or to iTerm, and runs it through
 * the script runner. `run` ignores the terminal record and its location. It passes the text from
 * the script builder chosen at construction straight to the runner, together with the completion.
 * Each builder escapes the command once and pastes it between the quotes of a string literal in
 * the script.
 */
#include "controllers/terminal/AppleScriptTerminalAdapter.hpp"

#include <utility>

namespace tavelin::app {

void AppleScriptTerminalAdapter::run(const std::string& command, const Terminal& /*terminal*/,
                                     const std::string& /*url*/, std::function<void(RunOutcome)> completion) {
  scripts_.runAppleScript(script_(command), std::move(completion));
}

// The same escaped command fills both `do script` branches. The outer `exit repeat` stops the
// search at the first tab that is not busy, so busy tabs and windows are passed over.
std::string appleTerminalScript(std::string_view command) {
  const std::string escaped = appleScriptEscaped(command);
  return R"(tell application "Terminal"
    activate
    set idleTab to missing value
    repeat with w in windows
        repeat with t in tabs of w
            if not busy of t then
                set idleTab to t
                exit repeat
            end if
        end repeat
        if idleTab is not missing value then exit repeat
    end repeat
    if idleTab is missing value then
        do script ")" +
         escaped + R"("
    else
        do script ")" +
         escaped + R"(" in idleTab
    end if
end tell)";
}

std::string iTermScript(std::string_view command) {
  const std::string escaped = appleScriptEscaped(command);
  return R"(tell application "iTerm"
    activate
    if (count of windows) = 0 then
        set w to (create window with default profile)
        tell current session of w to write text ")" +
         escaped + R"("
    else
        tell current window
            set t to (create tab with default profile)
            tell current session of t to write text ")" +
         escaped + R"("
        end tell
    end if
end tell)";
}

}  // namespace tavelin::app
