#pragma once

#include <expected>
#include <string>

namespace tavelin::app {

// The few file operations the logic needs beyond reading and writing the
// configuration, which the core library does itself.
class Files {
 public:
  virtual ~Files() = default;

  // Whether `path` is a regular file this process may execute.
  virtual bool isExecutableFile(const std::string& path) const = 0;

  // Renames `from` to `to` unless something already exists at `to`; the
  // system's description of the failure otherwise (EEXIST when taken).
  struct MoveError {
    int code = 0;
    std::string description;
  };
  virtual std::expected<void, MoveError> moveWithoutReplacing(const std::string& from, const std::string& to) = 0;
};

}  // namespace tavelin::app
