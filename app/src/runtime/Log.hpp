#pragma once

// The application's one diagnostic channel: stamped lines appended to
// ~/.local/state/tavelin/tavelin.log by one serial writer, never failing the
// caller.

#include <filesystem>
#include <string_view>

#include "runtime/LogLevel.hpp"

namespace tavelin::app {

// The process-wide log. Created on first use: the file is Places::current().log,
// worked out once.
struct Log {
  static void debug(std::string_view message);
  static void info(std::string_view message);
  static void warn(std::string_view message);
  static void error(std::string_view message);

  // Writes "── Tavelin stopped ──" and waits until every earlier line is in
  // the file.
  static void endSession();

  static std::filesystem::path fileURL();
};

}  // namespace tavelin::app
