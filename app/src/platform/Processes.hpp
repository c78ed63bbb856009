#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace tavelin::app {

// How much of each output stream a run keeps: its last bytes. A command may
// print without end (`yes`), and what it says goes into one log line.
inline constexpr std::size_t kKeptOutputBytes = 64 * 1024;

// What a finished child process left behind.
struct ProcessResult {
  int status = 0;  // the exit status, or 128 + the signal that ended it
  std::string standardOutput;  // the last kKeptOutputBytes at most
  std::string standardError;   // likewise
  std::uint64_t standardOutputDropped = 0;  // bytes read before those kept, and dropped
  std::uint64_t standardErrorDropped = 0;
};

// Runs child processes to completion. Blocking: callers run it off the main
// thread.
class Processes {
 public:
  virtual ~Processes() = default;

  // Starts `executable` with `arguments` (not including argv[0]), inheriting
  // the environment, the working directory and standard input, and reads both
  // output streams until the process ends. A run ends when the process does,
  // even if a child it left in the background still holds the streams open:
  // what was written by then is kept, the rest is not waited for. The error
  // is the system's description of why the process could not be started.
  virtual std::expected<ProcessResult, std::string> run(const std::string& executable,
                                                        const std::vector<std::string>& arguments) = 0;
};

}  // namespace tavelin::app
