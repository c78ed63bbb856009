/*
 * Knows how common terminal programs take a command to run, matching each by the last component of
 * the program's path. A fixed table gives, for each program, the words that go before the command.
 * It also says whether the command follows as separate words or as one shell-quoted string. Both
 * the lookup and the argument building search that table.
 */
#include "controllers/terminal/TerminalCommandLine.hpp"

#include <algorithm>

#include "controllers/terminal/LoginShell.hpp"

namespace tavelin::app {
namespace {

enum class Convention { afterFlag, asOneString };

struct Known {
  std::string_view program;
  std::vector<std::string_view> before;
  Convention convention = Convention::afterFlag;
};

const std::vector<Known>& knownTerminals() {
  // Entries match by exact file name. An empty list of words means the command words follow the
  // program directly.
  static const std::vector<Known> table{
      {"xterm", {"-e"}},
      {"uxterm", {"-e"}},
      {"lxterm", {"-e"}},
      {"koi8rxterm", {"-e"}},
      {"urxvt", {"-e"}},
      {"rxvt-unicode", {"-e"}},
      {"konsole", {"-e"}},
      {"alacritty", {"-e"}},
      {"st", {"-e"}},
      {"stterm", {"-e"}},
      {"lxterminal", {"-e"}},
      {"qterminal", {"-e"}},
      // Debian's x-terminal-emulator wrappers take xterm's -e.
      {"gnome-terminal.wrapper", {"-e"}},
      {"xfce4-terminal.wrapper", {"-e"}},
      {"gnome-terminal", {"--"}},
      {"xfce4-terminal", {"-x"}},
      {"mate-terminal", {"-x"}},
      {"terminator", {"-x"}},
      {"foot", {}},
      {"kitty", {}},
      // The freedesktop launcher of the user's preferred terminal.
      {"xdg-terminal-exec", {}},
      {"tilix", {"-e"}, Convention::asOneString},
      {"wezterm", {"start", "--"}},
      {"wezterm-gui", {"start", "--"}},
  };
  return table;
}

// A path with no slash is its own file name. A trailing slash gives an empty name, which matches
// no entry.
std::string_view fileName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool isKnownTerminalProgram(std::string_view program) {
  return std::ranges::find(knownTerminals(), fileName(program), &Known::program) != knownTerminals().end();
}

std::vector<std::string> terminalArguments(std::string_view program, const std::vector<std::string>& command) {
  const std::string_view name = fileName(program);
  const auto& table = knownTerminals();
  const auto known = std::ranges::find(table, name, &Known::program);
  if (known == table.end()) {
    // An unknown program gets the `-e` convention: {"sh","-lc","ls"} becomes
    // {"-e","sh","-lc","ls"}.
    std::vector<std::string> arguments{"-e"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
  }
  std::vector<std::string> arguments(known->before.begin(), known->before.end());
  // tilix gets a single argument after `-e`: each word quoted by `LoginShell::word`, joined with
  // single spaces.
  if (known->convention == Convention::asOneString) {
    std::string line;
    for (const std::string& word : command) line += (line.empty() ? "" : " ") + LoginShell::word(word);
    arguments.push_back(std::move(line));
  } else {
    arguments.insert(arguments.end(), command.begin(), command.end());
  }
  return arguments;
}

}  // namespace tavelin::app
