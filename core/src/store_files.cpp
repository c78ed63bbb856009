#include "store_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "text.hpp"

namespace fs = std::filesystem;

namespace tavelin::files {
namespace {

std::atomic<bool> durable_writes{true};

CoreError io(std::string message) { return {CoreError::Kind::Io, std::move(message)}; }

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the error close gives, which on some file systems
  // is the first word of a failed write.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::expected<std::string, int> read_all(const fs::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(errno);
  std::string contents;
  // Room for the whole file at once: the bytes are kept while the program
  // runs, and a string grown by doubling holds up to twice their size.
  struct stat about {};
  if (::fstat(fd.get(), &about) == 0 && about.st_size > 0) contents.reserve(static_cast<std::size_t>(about.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got > 0) {
      contents.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return contents;
    } else if (errno != EINTR) {
      return std::unexpected(errno);
    }
  }
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// A replacement keeps what the file it replaces had: its permission bits, so
// a file its owner made private stays private, and its owner and group where
// the system lets this process give them away (otherwise they stay ours).
int take_over(int fd, const struct stat& replaced) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return errno;
  if (made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
      if (errno != EPERM && errno != EINVAL) return errno;
      [[maybe_unused]] const int group_only = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
    }
  }
  // After the owner: a change of owner may clear the set-id bits.
  if (::fchmod(fd, replaced.st_mode & 07777) != 0) return errno;
  return 0;
}

// The temporary file is always a new file of our own: a stale one is removed
// first (unlink never follows a link) and the new one is made exclusively and
// without following a link, so nothing planted at its name can redirect the
// configuration's bytes into another file. Private until it takes over the
// mode of the file it replaces.
int write_file(const fs::path& path, std::string_view bytes, bool durable, const struct stat* replaced) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return errno;
  // Before any byte is written, so the contents are never more readable than
  // the file they replace.
  if (replaced != nullptr) {
    if (const int error = take_over(fd.get(), *replaced)) return error;
  }
  if (const int error = write_all(fd.get(), bytes)) return error;
  if (durable && ::fsync(fd.get()) != 0) return errno;
  return fd.close();
}

// A file with other hard links is rewritten where it is, since a rename would
// leave the other names holding the old configuration. The room for the new
// contents is claimed first, so a full disk refuses before any byte changes;
// the bytes are then written over the old ones and the rest cut off.
int write_in_place(const fs::path& path, std::string_view bytes, bool durable) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return errno;
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return errno;
  if (!S_ISREG(opened.st_mode)) return EINVAL;
  const auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::fallocate(fd.get(), 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  off_t offset = 0;
  while (!bytes.empty()) {
    const ssize_t put = ::pwrite(fd.get(), bytes.data(), bytes.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
  if (::ftruncate(fd.get(), size) != 0) return errno;
  if (durable && ::fsync(fd.get()) != 0) return errno;
  return fd.close();
}

void sync_folder(const fs::path& folder) {
  Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename has already happened: the new file is what every reader sees,
  // so a folder that cannot be flushed is not reported as a failed save.
  if (fd.get() >= 0) ::fsync(fd.get());
}

// A size that is not a finite number has no JSON form; writing it would leave
// a file no reader accepts.
std::optional<std::string> unencodable(const Settings& settings) {
  const auto check = [](const char* name, const WindowSize& size) -> std::optional<std::string> {
    if (!std::isfinite(size.width)) return std::string(name) + " width is not a finite number";
    if (!std::isfinite(size.height)) return std::string(name) + " height is not a finite number";
    return std::nullopt;
  };
  if (auto problem = check("main_window", settings.main_window)) return problem;
  return check("settings_window", settings.settings_window);
}

}  // namespace

void set_durable_writes(bool durable) { durable_writes = durable; }

std::string os_reason(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

std::string display(const fs::path& path) { return text::to_valid_utf8(path.native()); }

fs::path temporary_path(const fs::path& path) {
  fs::path temporary = path;
  return temporary.replace_extension("json.tmp");
}

fs::path write_target(const fs::path& path) {
  fs::path target = path;
  std::error_code error;
  // Bounded like the kernel's own limit on link chains, so a loop ends.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
    const fs::path link = fs::read_symlink(target, error);
    if (error) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

std::expected<Loaded, CoreError> load(const fs::path& path) {
  auto contents = read_all(path);
  if (!contents) return std::unexpected(io("Could not read " + display(path) + ": " + os_reason(contents.error())));
  if (!text::is_valid_utf8(*contents)) {
    return std::unexpected(io("Could not read " + display(path) + ": stream did not contain valid UTF-8"));
  }
  auto settings = settings_from_json(*contents);
  if (!settings) {
    return std::unexpected(
        CoreError{CoreError::Kind::Parse, display(path) + " is not a Tavelin config: " + settings.error()});
  }
  return Loaded{std::move(*settings), std::move(*contents)};
}

std::expected<Settings, CoreError> read(const fs::path& path) {
  auto loaded = load(path);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  return std::move(loaded->settings);
}

std::expected<std::optional<std::string>, int> bytes_on_disk(const fs::path& path) {
  auto contents = read_all(path);
  if (contents) return std::optional<std::string>(std::move(*contents));
  if (contents.error() == ENOENT || contents.error() == ENOTDIR || contents.error() == EISDIR) {
    return std::optional<std::string>();
  }
  return std::unexpected(contents.error());
}

std::expected<void, CoreError> write(const fs::path& given, const Settings& settings) {
  auto written = write(given, settings, {});
  if (!written) return std::unexpected(std::move(written.error()));
  return {};
}

std::expected<std::string, CoreError> write(const fs::path& given, const Settings& settings,
                                            const WriteCheck& before_rename) {
  const fs::path path = write_target(given);
  const fs::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return std::unexpected(io("Could not create " + display(folder) + ": " + os_reason(error.value())));
  }

  if (auto problem = unencodable(settings)) {
    return std::unexpected(CoreError{CoreError::Kind::Parse, "Could not encode the config: " + *problem});
  }
  const std::string json = settings_to_json(settings);

  const bool durable = durable_writes;
  const fs::path temporary = temporary_path(path);
  struct stat replaced {};
  const bool replacing = ::lstat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  if (replacing && replaced.st_nlink > 1) {
    if (before_rename) {
      if (auto ok = before_rename(); !ok) return std::unexpected(std::move(ok.error()));
    }
    if (const int error = write_in_place(path, json, durable)) {
      return std::unexpected(io("Could not save " + display(given) + ": " + os_reason(error)));
    }
    return json;
  }
  if (const int error = write_file(temporary, json, durable, replacing ? &replaced : nullptr)) {
    // A half-written temporary file is of no use to anyone. Removing the name
    // is safe whatever is there: unlink never follows a link.
    ::unlink(temporary.c_str());
    return std::unexpected(io("Could not write " + display(temporary) + ": " + os_reason(error)));
  }
  if (before_rename) {
    if (auto ok = before_rename(); !ok) {
      ::unlink(temporary.c_str());
      return std::unexpected(std::move(ok.error()));
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    return std::unexpected(io("Could not save " + display(given) + ": " + os_reason(errno)));
  }
  if (durable) sync_folder(folder);
  return json;
}

}  // namespace tavelin::files
