#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "controllers/RunOutcome.hpp"
#include "platform/AppleScriptEngine.hpp"
#include "platform/Environment.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Processes.hpp"

namespace tavelin::app {

// What a finished command, or a `shell` that could not be started, means for
// the person who bound it. Output the run did not keep is counted in the text.
RunOutcome shellOutcome(const std::string& shell, const std::expected<ProcessResult, std::string>& result);

// What an executed AppleScript means for the person who bound it.
RunOutcome appleScriptOutcome(const AppleScriptResult& result);

// Runs shell commands and AppleScript off the main thread. Each call reports
// exactly once, through the main queue; calls are independent and may overlap.
// The queue, the processes and the engine must outlive every run started.
class ScriptRunner {
 public:
  // Reads one variable of the environment the shell is chosen from.
  using Environment = app::Environment;

  ScriptRunner(MainQueue& main, Processes& processes, AppleScriptEngine& appleScript, Environment environment);

  // Runs `command` as `$SHELL -c command` (no login or interactive flag).
  void runShell(std::string command, std::function<void(RunOutcome)> completion);

  // Where the system has no interpreter, every run fails with kNoAppleScript.
  void runAppleScript(std::string source, std::function<void(RunOutcome)> completion);
  static constexpr std::string_view kNoAppleScript =
      "This system has no AppleScript interpreter, so AppleScript actions cannot run.";
  // Whether this system has an AppleScript interpreter at all.
  bool canRunAppleScript() const { return appleScript_.available(); }

 private:
  MainQueue& main_;
  Processes& processes_;
  AppleScriptEngine& appleScript_;
  Environment environment_;
};

}  // namespace tavelin::app
