#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavelin::app {

// The arguments that make a terminal program open a new window running
// `command` (a program and its arguments, as LoginShell gives them). Each
// terminal has its own convention: most take the program after -e (xterm,
// urxvt, konsole, alacritty, st, lxterminal, qterminal, and Debian's
// x-terminal-emulator wrappers), gnome-terminal after "--", xfce4-terminal,
// mate-terminal and terminator after -x, foot, kitty and xdg-terminal-exec as
// their trailing arguments, tilix as one string of shell code after -e, wezterm after
// "start --". `program` is the terminal's file name (or path); one this table
// does not know takes -e, the common convention.
std::vector<std::string> terminalArguments(std::string_view program, const std::vector<std::string>& command);

// Whether the table above knows the terminal program (a file name or path).
bool isKnownTerminalProgram(std::string_view program);

}  // namespace tavelin::app
