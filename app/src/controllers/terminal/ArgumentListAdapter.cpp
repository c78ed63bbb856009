/*
 * Launches a new terminal instance with an argument list built around the command, which is
 * wrapped for the login shell. The argument builder chosen at construction decides which words go
 * before that wrapping.
 */
#include "controllers/terminal/ArgumentListAdapter.hpp"

#include <utility>

#include "controllers/terminal/LoginShell.hpp"

namespace tavelin::app {
namespace {

std::vector<std::string> followedBy(std::vector<std::string> arguments, const std::vector<std::string>& loginShell) {
  arguments.insert(arguments.end(), loginShell.begin(), loginShell.end());
  return arguments;
}

}  // namespace

void ArgumentListAdapter::run(const std::string& command, const Terminal& /*terminal*/, const std::string& url,
                              std::function<void(RunOutcome)> completion) {
  // When the workspace names no program for the application, its location is the program the
  // builder is handed.
  const std::string program = launch_.workspace().applicationProgram(url).value_or(url);
  launch_.open(url, arguments_(program, LoginShell::arguments(command, launch_.environment("SHELL"))), true,
               std::move(completion));
}

std::vector<std::string> execFlagArguments(const std::vector<std::string>& loginShell) {
  return followedBy({"-e"}, loginShell);
}

std::vector<std::string> kittyArguments(std::string_view /*program*/, const std::vector<std::string>& loginShell) {
  return followedBy({"--single-instance", "--instance-group=tavelin"}, loginShell);
}

}  // namespace tavelin::app
