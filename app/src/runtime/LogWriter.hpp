#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/LogLevel.hpp"

namespace tavelin::app {

// Appends lines to one file from a serial background writer that follows the
// path: a file deleted or replaced between two lines is re-created. A link,
// or anything but a regular file, at the path is refused, not written through.
class LogWriter {
 public:
  // Told, in one sentence, when the path is refused; once until the file is
  // writable again. Called on the writer's thread.
  using Refusal = std::function<void(const std::string& sentence)>;
  static void sayOnStandardError(const std::string& sentence);

  explicit LogWriter(std::filesystem::path file, Refusal refused = sayOnStandardError);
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
