/*
 * Implements Files with POSIX calls: an executable-file check and a rename that will not
 * overwrite.
 */
#include "platform/linux/posix/PosixFiles.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavelin::app {

bool PosixFiles::isExecutableFile(const std::string& path) const {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

std::expected<void, Files::MoveError> PosixFiles::moveWithoutReplacing(const std::string& from,
                                                                       const std::string& to) {
  int moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // EINVAL is taken to mean that the file system does not support RENAME_NOREPLACE, so the code
  // falls back to an existence check followed by a plain rename.
  if (moved != 0 && errno == EINVAL) {
    // A file system that cannot promise not to replace: look first.
    std::error_code ignored;
    // The comma expression sets errno to EEXIST, so the common error path below reports this case
    // like a refused rename.
    moved = std::filesystem::exists(to, ignored) ? (errno = EEXIST, -1) : std::rename(from.c_str(), to.c_str());
  }
  if (moved == 0) return {};
  // errno is read once, so the code and its text describe the same error.
  const int code = errno;
  return std::unexpected(MoveError{code, std::strerror(code)});
}

}  // namespace tavelin::app
