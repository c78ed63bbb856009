#pragma once

#include <string>
#include <string_view>

#include "controllers/ScriptRunner.hpp"
#include "controllers/terminal/TerminalAdapter.hpp"

namespace tavelin::app {

// Drives a terminal by AppleScript. The command goes to the terminal's own
// shell, so it is not wrapped for a login shell; the terminal record and its
// location play no part, as the script finds the terminal by name.
class AppleScriptTerminalAdapter final : public TerminalAdapter {
 public:
  // The script that hands `command` to the terminal.
  using Script = std::string (*)(std::string_view command);

  AppleScriptTerminalAdapter(ScriptRunner& scripts, Script script) : scripts_(scripts), script_(script) {}

  void run(const std::string& command, const Terminal& terminal, const std::string& url,
           std::function<void(RunOutcome)> completion) override;

 private:
  ScriptRunner& scripts_;
  Script script_;
};

// The application named "Terminal": the command goes to the first tab, in
// window order, that is not busy, or to a new window.
std::string appleTerminalScript(std::string_view command);

// The application named "iTerm": with no window, a new window with the
// default profile gets the command; otherwise a new tab in the current window.
std::string iTermScript(std::string_view command);

}  // namespace tavelin::app
