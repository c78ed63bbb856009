#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/LogLevel.hpp"

namespace tavelin::app {

// `message` with every control character written out as an escape ("\n",
// "\r", "\x1b", "\u009b"; tabs stay): a message, which may carry a command's
// output, can then neither start a line of its own nor drive the terminal
// that shows the file.
std::string escapedForLog(std::string_view message);

// One line of the file: local time "yyyy-MM-dd HH:mm:ss.SSS", two spaces, the
// level word padded to five, two spaces, the escaped message, a line feed.
std::string formatLogLine(std::chrono::system_clock::time_point when, LogLevel level, std::string_view message);

}  // namespace tavelin::app
