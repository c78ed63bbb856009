#include "controllers/terminal/LoginShell.hpp"

#include <algorithm>
#include <string_view>

#include "controllers/UserShell.hpp"

namespace tavelin::app {
namespace {

bool isPlainWordCharacter(char c) {
  const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return letterOrDigit || std::string_view("/._+-,:@").find(c) != std::string_view::npos;
}

}  // namespace

// The shell's path is pasted into shell code on the exec line. A path the
// shell would read as more than one plain word (a space, a quote, a `;`) is
// single-quoted, so it still names one program and cannot add commands of its
// own; ordinary paths stay exactly as they are.
std::string LoginShell::word(const std::string& text) {
  if (!text.empty() && std::ranges::all_of(text, isPlainWordCharacter)) return text;
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::vector<std::string> LoginShell::arguments(const std::string& command, const std::optional<std::string>& shell) {
  const std::string program = userShell(shell);
  return {program, "-lc", command + "\nexec " + word(program) + " -l"};
}

}  // namespace tavelin::app
