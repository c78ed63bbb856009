#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "runtime/LogLevel.hpp"

namespace tavelin::app {

// Appends lines to one file from a serial background writer that follows the
// path: a file deleted or replaced between two lines is re-created.
class LogWriter {
 public:
  explicit LogWriter(std::filesystem::path file);
  ~LogWriter();  // drains what was handed over, then stops the writer
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  const std::filesystem::path& file() const;

  // Stamps the line now and hands it to the writer; returns at once.
  void write(LogLevel level, std::string_view message);

  // Blocks until every line handed over so far is in the file (or dropped).
  void flush();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavelin::app
