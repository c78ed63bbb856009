#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <tavelin/terminal.hpp>

#include "controllers/RunOutcome.hpp"
#include "controllers/ScriptRunner.hpp"
#include "controllers/terminal/AlacrittyAdapter.hpp"
#include "controllers/terminal/AppleScriptTerminalAdapter.hpp"
#include "controllers/terminal/ArgumentListAdapter.hpp"
#include "controllers/terminal/TerminalAdapter.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "controllers/terminal/WezTermAdapter.hpp"

namespace tavelin::app {

// Hands a command to the default terminal, or to the fallback terminal when
// the default is not installed. Keeps nothing between runs; main thread only.
// The launch and the script runner must outlive every run in flight.
class TerminalAdapters {
 public:
  TerminalAdapters(TerminalLaunch& launch, ScriptRunner& scripts);

  // Runs `command` in the terminal `preferredBundleId`. `completion` is called
  // exactly once on the main thread: at once when no terminal is installed
  // (or the wezterm program is missing), otherwise from the main queue.
  void run(const std::string& command, const std::string& preferredBundleId,
           std::function<void(RunOutcome)> completion);

  TerminalAdapter& adapter(TerminalDriver driver);

  static constexpr std::string_view kNoTerminal = "There is no terminal on this computer to run the command in.";

 private:
  TerminalLaunch& launch_;
  ScriptRunner& scripts_;
  AppleScriptTerminalAdapter appleTerminal_;
  AppleScriptTerminalAdapter iTerm_;
  WezTermAdapter wezTerm_;
  AlacrittyAdapter alacritty_;
  ArgumentListAdapter kitty_;
  ArgumentListAdapter execFlag_;
};

}  // namespace tavelin::app
