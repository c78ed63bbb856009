#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

// How a terminal is handed a command; each driver has one adapter in the
// application.
enum class TerminalDriver { AppleTerminal, ITerm, WezTerm, Alacritty, Kitty, ExecFlag };

struct TerminalOption {
  std::string name;
  std::string bundle_id;
  TerminalDriver driver;
  bool operator==(const TerminalOption&) const = default;
};

// The recognised terminals, the fallback first and the rest by name.
std::vector<TerminalOption> terminal_options();

// "com.apple.Terminal": where terminal actions go when the default is missing.
std::string fallback_terminal();

// Bundle ids compare equal ignoring the case of ASCII letters only.
bool same_bundle_id(std::string_view a, std::string_view b) noexcept;

std::optional<TerminalOption> recognised_terminal(std::string_view bundle_id);

// The catalogue's driver, or ExecFlag for any other application.
TerminalDriver terminal_driver(std::string_view bundle_id);

// The arguments after a terminal program that make it open a new window
// running `command` (a program and its arguments). Each terminal has its own
// convention: most take the program after -e (xterm, urxvt, konsole,
// alacritty, st, lxterminal, qterminal, and Debian's x-terminal-emulator
// wrappers), gnome-terminal after "--", xfce4-terminal, mate-terminal and
// terminator after -x, foot, kitty and xdg-terminal-exec as their trailing
// arguments, tilix as one string of shell code after -e, wezterm after
// "start --". `program` is the terminal's file name (or path); one this table
// does not know takes -e, the common convention.
std::vector<std::string> terminal_command_line(std::string_view program, const std::vector<std::string>& command);

// Whether the table above knows the terminal program (a file name or path).
bool is_known_terminal_program(std::string_view program);

// `text` as one word of shell code: as it is when it is a plain word (a path
// of letters, digits and /._+-,:@), else single-quoted.
std::string shell_word(std::string_view text);

}  // namespace tavelin
