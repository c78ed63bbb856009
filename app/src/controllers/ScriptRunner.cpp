#include "controllers/ScriptRunner.hpp"

#include <tavelin/text.hpp>

#include "controllers/KeptOutput.hpp"
#include "controllers/UserShell.hpp"

#include <cstdlib>
#include <utility>
#include <vector>

namespace tavelin::app {
namespace {

// Decoded as UTF-8 (bad bytes become U+FFFD) and trimmed at both ends.
std::string cleaned(const std::string& bytes) {
  const std::string valid = text::to_valid_utf8(bytes);
  return std::string(text::trim(valid));
}

}  // namespace

RunOutcome shellOutcome(const std::string& shell, const std::expected<ProcessResult, std::string>& result) {
  if (!result) return RunOutcome::failed("Could not start the shell " + shell + ": " + result.error() + ".");
  if (result->status == 0) {
    return RunOutcome::ran(keptOutput(cleaned(result->standardOutput), result->standardOutputDropped));
  }
  std::string error = cleaned(result->standardError);
  if (error.empty()) return RunOutcome::failed("Exited " + std::to_string(result->status) + ".");
  return RunOutcome::failed(keptOutput(std::move(error), result->standardErrorDropped));
}

RunOutcome appleScriptOutcome(const AppleScriptResult& result) {
  if (std::holds_alternative<AppleScriptResult::NotCompiled>(result.value)) {
    return RunOutcome::failed("That AppleScript could not be compiled.");
  }
  if (const auto* ran = std::get_if<AppleScriptResult::Ran>(&result.value)) {
    return RunOutcome::ran(ran->text.value_or(""));
  }
  const auto& error = std::get<AppleScriptResult::Error>(result.value);
  const std::string name = error.applicationName.value_or("AppleScript");
  if (error.number == -1743) {
    return RunOutcome::failed("The system has not let Tavelin control " + name + ".");
  }
  std::string text = name + ": " + error.message.value_or("no reason given");
  if (error.number) text += " (" + std::to_string(*error.number) + ")";
  return RunOutcome::failed(std::move(text));
}

ScriptRunner::ScriptRunner(MainQueue& main, Processes& processes, AppleScriptEngine& appleScript,
                           Environment environment)
    : main_(main), processes_(processes), appleScript_(appleScript), environment_(std::move(environment)) {}

// The shell is looked up on the caller's thread, so the environment is never
// read from a background thread.
void ScriptRunner::runShell(std::string command, std::function<void(RunOutcome)> completion) {
  runInBackground(
      main_,
      [&processes = processes_, shell = userShell(environment_("SHELL")), command = std::move(command)] {
        return shellOutcome(shell, processes.run(shell, {"-c", command}));
      },
      std::move(completion));
}

void ScriptRunner::runAppleScript(std::string source, std::function<void(RunOutcome)> completion) {
  // An action kept from a system that has AppleScript says once, plainly,
  // why it cannot run here rather than passing on an interpreter's error.
  if (!appleScript_.available()) {
    runInBackground(main_, [] { return RunOutcome::failed(std::string(kNoAppleScript)); }, std::move(completion));
    return;
  }
  runInBackground(
      main_, [&engine = appleScript_, source = std::move(source)] { return appleScriptOutcome(engine.execute(source)); },
      std::move(completion));
}

}  // namespace tavelin::app
