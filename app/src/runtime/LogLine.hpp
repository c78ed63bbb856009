#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/LogLevel.hpp"

namespace tavelin::app {

// One line of the file: local time "yyyy-MM-dd HH:mm:ss.SSS", two spaces, the
// level word padded to five, two spaces, the message, a line feed.
std::string formatLogLine(std::chrono::system_clock::time_point when, LogLevel level, std::string_view message);

}  // namespace tavelin::app
