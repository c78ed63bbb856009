#include "platform/linux/posix/OldPlaceMove.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <expected>
#include <filesystem>

namespace tavelin::app {
namespace {

namespace fs = std::filesystem;

using Failure = std::string;  // the system's description of what went wrong

Failure said(int error) { return std::strerror(error); }

// Anything but a clear "not there" counts as there: a file that cannot be
// looked at is never moved onto nor taken for missing.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// Makes every missing folder above `file`, private to the user.
std::expected<void, Failure> makeFoldersAbove(const std::string& file) {
  fs::path made;
  for (const fs::path& part : fs::path(file).parent_path()) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::unexpected("cannot make " + made.string() + ": " + said(errno));
    }
  }
  return {};
}

// The system's error number on failure.
std::expected<void, int> renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL) return std::unexpected(errno);
  // A file system that cannot promise not to replace: look first.
  if (exists(to)) return std::unexpected(EEXIST);
  if (std::rename(from.c_str(), to.c_str()) == 0) return {};
  return std::unexpected(errno);
}

std::expected<void, Failure> copyAll(int in, int out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected("cannot read it: " + said(errno));
    }
    for (ssize_t sent = 0; sent < got;) {
      const ssize_t wrote = ::write(out, buffer + sent, static_cast<std::size_t>(got - sent));
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return std::unexpected("cannot write the copy: " + said(errno));
      }
      sent += wrote;
    }
  }
}

void syncFolderOf(const std::string& path) {
  const int fd = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Across file systems: the copy is complete and on disk under a name of our
// own before it takes the new name; the caller removes the old file after.
std::expected<void, Failure> copyAcross(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return std::unexpected("cannot open it: " + said(errno));
  struct stat st {};
  ::fstat(in, &st);
  const std::string part = to + ".moving";
  ::unlink(part.c_str());  // left by a move that was cut short
  const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, st.st_mode & 0777);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return std::unexpected("cannot make " + part + ": " + said(error));
  }
  auto copied = copyAll(in, out);
  if (copied && ::fsync(out) != 0) copied = std::unexpected("cannot write the copy: " + said(errno));
  ::close(in);
  if (::close(out) != 0 && copied) copied = std::unexpected("cannot write the copy: " + said(errno));
  if (copied) {
    if (const auto renamed = renameWithoutReplacing(part, to); !renamed) copied = std::unexpected(said(renamed.error()));
  }
  if (!copied) {
    ::unlink(part.c_str());
    return copied;
  }
  syncFolderOf(to);
  return {};
}

}  // namespace

OldPlaceMove OldPlaceMove::of(const std::optional<std::string>& old, const std::string& to, const std::string& what,
                              IfStuck ifStuck, bool dropEmptyFolder) {
  if (!old || !exists(*old)) return {Outcome::nothing, {}, to};
  const std::string& from = *old;
  if (exists(to)) {
    return {Outcome::leftAlone, "Left the old " + what + " at " + from + " alone: " + to + " is the one in use.", to};
  }
  auto moved = makeFoldersAbove(to);
  bool copied = false;
  if (moved) {
    if (const auto renamed = renameWithoutReplacing(from, to); !renamed) {
      copied = renamed.error() == EXDEV;
      if (copied) {
        moved = copyAcross(from, to);
      } else {
        moved = std::unexpected(said(renamed.error()));
      }
    }
  }
  if (!moved) {
    const std::string stuck = "Could not move the " + what + " from " + from + " to " + to + ": " + moved.error();
    if (ifStuck == IfStuck::useOld) return {Outcome::failed, stuck + "; using it where it is for this run.", from};
    return {Outcome::failed, stuck + "; it stays there, and " + to + " is used from now on.", to};
  }
  // The copy is in place: from here on the new place is the one in use.
  if (copied && ::unlink(from.c_str()) != 0) {
    return {Outcome::moved,
            "Copied the " + what + " from " + from + " to " + to + " but could not remove the old one: " +
                said(errno) + "; " + to + " is the one in use.",
            to};
  }
  if (dropEmptyFolder) ::rmdir(fs::path(from).parent_path().c_str());  // fails, as it should, when anything is left
  return {Outcome::moved, "Moved the " + what + " from " + from + " to " + to + ".", to};
}

}  // namespace tavelin::app
