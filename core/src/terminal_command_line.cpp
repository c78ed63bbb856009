#include <tavelin/terminal.hpp>

#include <algorithm>

namespace tavelin {
namespace {

enum class Convention { after_flag, as_one_string };

struct Known {
  std::string_view program;
  std::vector<std::string_view> before;
  Convention convention = Convention::after_flag;
};

const std::vector<Known>& known_terminals() {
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
      {"tilix", {"-e"}, Convention::as_one_string},
      {"wezterm", {"start", "--"}},
      {"wezterm-gui", {"start", "--"}},
  };
  return table;
}

std::string_view file_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_plain_word_character(char c) {
  const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return letter_or_digit || std::string_view("/._+-,:@").find(c) != std::string_view::npos;
}

}  // namespace

bool is_known_terminal_program(std::string_view program) {
  return std::ranges::find(known_terminals(), file_name(program), &Known::program) != known_terminals().end();
}

std::vector<std::string> terminal_command_line(std::string_view program, const std::vector<std::string>& command) {
  const auto& table = known_terminals();
  const auto known = std::ranges::find(table, file_name(program), &Known::program);
  if (known == table.end()) {
    std::vector<std::string> arguments{"-e"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
  }
  std::vector<std::string> arguments(known->before.begin(), known->before.end());
  if (known->convention == Convention::as_one_string) {
    std::string line;
    for (const std::string& word : command) line += (line.empty() ? "" : " ") + shell_word(word);
    arguments.push_back(std::move(line));
  } else {
    arguments.insert(arguments.end(), command.begin(), command.end());
  }
  return arguments;
}

// Text pasted into shell code (a path on an exec line, a word of tilix's
// command) that the shell would read as more than one plain word (a space, a
// quote, a `;`) is single-quoted, so it stays one word and cannot add commands
// of its own; ordinary paths stay exactly as they are.
std::string shell_word(std::string_view text) {
  if (!text.empty() && std::ranges::all_of(text, is_plain_word_character)) return std::string(text);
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

}  // namespace tavelin
