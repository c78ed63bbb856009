#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <tavelin/config.hpp>

#include "controllers/RunOutcome.hpp"
#include "platform/Workspace.hpp"
#include "runtime/RunAction.hpp"

namespace tavelin::app {

class AppLauncher;
class ScriptRunner;
class TerminalAdapters;
class WindowManager;

// Carries out any action from one call, writes the one log line that says what
// ran or why it failed (a command also gets one when it starts, since it may
// never end), and reports back once, on the main thread.
class ActionRunner {
 public:
  using Failure = ActionFailure;
  using Completion = ActionCompletion;

  // The bundle id of the default terminal, read when a terminal action runs.
  using DefaultTerminal = std::function<std::string()>;

  ActionRunner(ScriptRunner& scripts, AppLauncher& apps, WindowManager& windows, TerminalAdapters& terminals,
               DefaultTerminal defaultTerminal);

  // `targetApp` is the application that was in front when the binding fired;
  // only window actions look at it.
  void run(const KeyAction& action, RunningApplicationRef targetApp, Completion completion);

  // One warn line for each action started and not yet finished: quitting
  // does not wait for them.
  void logStillRunning() const;

 private:
  void report(const std::string& summary, const RunOutcome& outcome, const Completion& completion);
  void report(const std::string& summary, const std::optional<std::string>& failure, const Completion& completion);

  ScriptRunner& scripts_;
  AppLauncher& apps_;
  WindowManager& windows_;
  TerminalAdapters& terminals_;
  DefaultTerminal defaultTerminal_;
  // Actions started and not yet reported, in the order they started.
  std::map<std::uint64_t, std::string> running_;
  std::uint64_t nextRun_ = 0;
};

}  // namespace tavelin::app
