/*
 * Makes the runtime folder when it is missing, then inspects it with lstat in a fixed order: not a
 * link, a folder, owned by the effective user, and no group or other permission bits. The first
 * check that fails returns its sentence.
 */
#include "platform/linux/posix/RuntimeFolder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavelin::app {

std::expected<void, std::string> prepareRuntimeFolder(const std::string& folder) {
  // Only the last folder is ours to make: a missing XDG_RUNTIME_DIR is the
  // session's fault, and making it here would hide that.
  if (::mkdir(folder.c_str(), 0700) == 0) {
    ::chmod(folder.c_str(), 0700);  // whatever the file-creation mask took away from the owner
  } else if (errno != EEXIST) {
    return std::unexpected("Tavelin cannot make its runtime folder " + folder + ": " + std::strerror(errno) + ".");
  }
  struct stat st {};
  // lstat is used rather than stat so that a link at this path is seen as a link, not as the
  // folder it points to. A folder someone else made also reaches these checks, since EEXIST is not
  // an error.
  if (::lstat(folder.c_str(), &st) != 0) {
    return std::unexpected("Tavelin cannot look at its runtime folder " + folder + ": " + std::strerror(errno) + ".");
  }
  const std::string remedy = "; remove it, or set XDG_RUNTIME_DIR to a folder of your own, and start Tavelin again.";
  if (S_ISLNK(st.st_mode)) {
    return std::unexpected(folder + " is a symbolic link, not Tavelin's runtime folder" + remedy);
  }
  if (!S_ISDIR(st.st_mode)) return std::unexpected(folder + " is not a folder" + remedy);
  if (st.st_uid != ::geteuid()) {
    return std::unexpected(folder + " belongs to another user (uid " + std::to_string(st.st_uid) +
                           "), who could hold Tavelin's lock or answer in its place" + remedy);
  }
  // 077 covers the group and other bits, so a folder of mode 0750 fails here and is reported as
  // "0750".
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    // Four octal digits keep the setuid, setgid and sticky bits in the sentence, for example
    // 01777.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::unexpected(folder + " is open to other users (mode " + mode +
                           "), who could hold Tavelin's lock or answer in its place; make it private with "
                           "chmod 700 and start Tavelin again.");
  }
  return {};
}

}  // namespace tavelin::app
