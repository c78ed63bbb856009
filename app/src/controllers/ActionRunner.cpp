/*
 * Hands each key action to the runner for its kind and turns every result into one log line and
 * one completion call. A run takes a ticket in running_ when it starts and gives it up when its
 * result arrives, so logStillRunning can name whatever is still pending at quit. Script, shell and
 * terminal runners report a RunOutcome, while window and app actions report an optional failure
 * sentence. Both paths meet in report.
 */
#include "controllers/ActionRunner.hpp"

#include <tavelin/action.hpp>

#include "controllers/AppLauncher.hpp"
#include "controllers/ScriptRunner.hpp"
#include "controllers/WindowManager.hpp"
#include "controllers/terminal/TerminalAdapters.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

ActionRunner::ActionRunner(ScriptRunner& scripts, AppLauncher& apps, WindowManager& windows,
                           TerminalAdapters& terminals, DefaultTerminal defaultTerminal)
    : scripts_(scripts),
      apps_(apps),
      windows_(windows),
      terminals_(terminals),
      defaultTerminal_(std::move(defaultTerminal)) {}

namespace {

// The text of an action that hands a command to a program, if it is one.
const std::string* commandOf(const KeyAction& action) {
  if (const auto* command = std::get_if<KeyAction::Command>(&action.value)) return &command->command;
  if (const auto* command = std::get_if<KeyAction::TerminalCommand>(&action.value)) return &command->command;
  return nullptr;
}

}  // namespace

void ActionRunner::run(const KeyAction& action, RunningApplicationRef targetApp, Completion completion) {
  const std::string summary = action_summary(action);
  // Tickets only grow, so the map keeps the starting order, and two runs with the same summary
  // stay apart.
  const std::uint64_t ticket = nextRun_++;
  running_.emplace(ticket, summary);
  // The callbacks hold their own copies of the ticket, summary and completion, so they do not
  // depend on run's locals when the result arrives later.
  auto outcome = [this, ticket, summary, completion](RunOutcome result) {
    running_.erase(ticket);
    report(summary, result, completion);
  };
  auto answer = [this, ticket, summary, completion](std::optional<std::string> failure) {
    running_.erase(ticket);
    report(summary, failure, completion);
  };

  if (const std::string* command = commandOf(action)) {
    // A program is handed each argument only up to its first NUL, so it
    // would run less than the binding says.
    if (command->find('\0') != std::string::npos) {
      // This goes through answer, so the ticket is dropped and the completion gets a failure, and
      // no "started" line is written.
      answer("The command holds a NUL character, which cannot be handed to a program; nothing was run.");
      return;
    }
    // A command may run for long or never end: its start is on record even
    // when its outcome never comes.
    Log::info("started " + summary);
  }

  // Dispatch is a visitor with one overload per action kind, and std::visit picks the overload
  // from the variant's active alternative.
  struct Dispatch {
    ActionRunner& runner;
    const RunningApplicationRef& target;
    decltype(outcome)& onOutcome;
    decltype(answer)& onAnswer;

    void operator()(const KeyAction::AppleScript& a) const { runner.scripts_.runAppleScript(a.script, onOutcome); }
    void operator()(const KeyAction::Command& a) const { runner.scripts_.runShell(a.command, onOutcome); }
    void operator()(const KeyAction::TerminalCommand& a) const {
      runner.terminals_.run(a.command, runner.defaultTerminal_(), onOutcome);
    }
    // Window actions and app toggles return their result directly, so answer is called before run
    // returns.
    void operator()(const KeyAction::Window& a) const { onAnswer(runner.windows_.perform(a.action, target)); }
    void operator()(const KeyAction::App& a) const {
      if (const auto* open = std::get_if<AppAction::Open>(&a.action.value)) {
        runner.apps_.open(open->identifier, onAnswer);
      } else {
        onAnswer(runner.apps_.toggle(target));
      }
    }
  };
  std::visit(Dispatch{*this, targetApp, outcome, answer}, action.value);
}

void ActionRunner::logStillRunning() const {
  for (const auto& [ticket, summary] : running_) {
    Log::warn("Still running at quit, left to finish on its own: " + summary);
  }
}

void ActionRunner::report(const std::string& summary, const RunOutcome& outcome, const Completion& completion) {
  if (outcome.kind == RunOutcome::Kind::failed) {
    Log::error("failed " + summary + " · " + outcome.text);
    completion(Failure{Status::failed, outcome.text});
    return;
  }
  Log::info("ran " + summary + (outcome.text.empty() ? "" : " · " + outcome.text));
  completion(std::nullopt);
}

void ActionRunner::report(const std::string& summary, const std::optional<std::string>& failure,
                          const Completion& completion) {
  // No failure becomes a ran outcome with empty text, so the log line is just "ran" and the
  // summary.
  report(summary, failure ? RunOutcome::failed(*failure) : RunOutcome::ran(""), completion);
}

}  // namespace tavelin::app
