#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controllers/terminal/TerminalAdapter.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"

namespace tavelin::app {

// Launches a new instance of the terminal with the command, wrapped for the
// user's login shell, in its argument list.
class ArgumentListAdapter final : public TerminalAdapter {
 public:
  // The whole argument list around the login-shell arguments, for the
  // terminal program the application runs (its path, or the application's
  // location when the workspace does not say).
  using Arguments = std::vector<std::string> (*)(std::string_view program, const std::vector<std::string>& loginShell);

  ArgumentListAdapter(TerminalLaunch& launch, Arguments arguments) : launch_(launch), arguments_(arguments) {}

  void run(const std::string& command, const Terminal& terminal, const std::string& url,
           std::function<void(RunOutcome)> completion) override;

 private:
  TerminalLaunch& launch_;
  Arguments arguments_;
};

// "-e", then the login-shell arguments, the most common convention among
// terminal applications.
std::vector<std::string> execFlagArguments(const std::vector<std::string>& loginShell);

// kitty: "--single-instance", "--instance-group=tavelin", then the login-shell
// arguments, which gathers every such window into one kitty process of its
// own group.
std::vector<std::string> kittyArguments(std::string_view program, const std::vector<std::string>& loginShell);

}  // namespace tavelin::app
