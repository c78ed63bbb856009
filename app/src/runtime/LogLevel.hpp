#pragma once

#include <string_view>

namespace tavelin::app {

// How much a log line matters; Default is what the file calls "warn".
enum class LogLevel { Debug, Info, Default, Error, Fault };

// "debug", "info", "warn", "error", "fault".
std::string_view logLevelWord(LogLevel level);

}  // namespace tavelin::app
