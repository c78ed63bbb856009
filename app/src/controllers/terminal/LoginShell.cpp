#include "controllers/terminal/LoginShell.hpp"

#include <tavelin/terminal.hpp>

#include "controllers/UserShell.hpp"

namespace tavelin::app {

// The shell's path is pasted into shell code on the exec line: quoted where
// the shell would read it as more than one word.
std::vector<std::string> LoginShell::arguments(const std::string& command, const std::optional<std::string>& shell) {
  const std::string program = userShell(shell);
  return {program, "-lc", command + "\nexec " + shell_word(program) + " -l"};
}

}  // namespace tavelin::app
