#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/LogLine.hpp"
#include "runtime/LogWriter.hpp"

namespace tavelin::app {
namespace {

// The file at a path, followed by identity rather than by the open handle: a
// file deleted, moved away or replaced between two lines is noticed by its
// inode and the next line goes to a fresh file at the path. Never truncates,
// and never writes through a link or into anything but a regular file: a link
// planted at the path would otherwise carry the log into another file.
class FollowedFile {
 public:
  FollowedFile(const std::filesystem::path& path, LogWriter::Refusal refused)
      : path_(path.string()), folder_(path.parent_path()), refused_(std::move(refused)) {}
  ~FollowedFile() { closeHandle(); }
  FollowedFile(const FollowedFile&) = delete;
  FollowedFile& operator=(const FollowedFile&) = delete;

  // A line that cannot be written is dropped; the next one starts over.
  void append(const std::string& line) {
    if (!current()) return;
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
      const ssize_t wrote = ::write(fd_, data, left);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return;  // keep the handle: a full disk may drain
      data += wrote;
      left -= static_cast<std::size_t>(wrote);
    }
  }

 private:
  bool current() {
    // The path's own entry: a link swapped in for the file is a new identity.
    struct stat atPath {};
    const bool exists = ::lstat(path_.c_str(), &atPath) == 0;
    if (fd_ >= 0 && exists && known_ && atPath.st_dev == dev_ && atPath.st_ino == ino_) return true;
    closeHandle();
    int fd = openForAppend();
    if (fd < 0 && errno == ENOENT) {
      // The folder is missing (never made, or removed while running): make it
      // with its parents and try once more.
      std::error_code ignored;
      std::filesystem::create_directories(folder_, ignored);
      fd = openForAppend();
    }
    if (fd < 0) {
      if (errno == ELOOP) refuse("it is a symbolic link");
      return false;
    }
    // The identity of what was actually opened, not of whatever the path
    // names by now. Only a regular file will do: a FIFO or a device at the
    // path could block a write, and with it the stop line, for ever.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      refuse("it is not a regular file");
      return false;
    }
    refusedTold_ = false;
    fd_ = fd;
    known_ = true;
    dev_ = opened.st_dev;
    ino_ = opened.st_ino;
    return true;
  }

  // Non-blocking, so that opening a FIFO without a reader fails at once
  // rather than waiting for one; a regular file ignores the flag.
  int openForAppend() const {
    int fd;
    do {
      fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW,
                  0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }

  // Said once while the refusal lasts; the lines still reach every other
  // channel, and each later line looks at the path again.
  void refuse(const char* why) {
    if (refusedTold_) return;
    refusedTold_ = true;
    if (refused_) refused_("Tavelin is not writing its log to " + path_ + ": " + why + ".");
  }

  void closeHandle() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    known_ = false;
  }

  std::string path_;
  std::filesystem::path folder_;
  LogWriter::Refusal refused_;
  bool refusedTold_ = false;
  int fd_ = -1;
  bool known_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

}  // namespace

struct LogWriter::State {
  State(std::filesystem::path path, Refusal refused) : file(std::move(path)), target(file, std::move(refused)) {}

  // The writer thread: takes everything queued at once and writes it without
  // holding the lock, so callers never wait on the disk.
  void run() {
    std::vector<std::string> batch;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return !queue.empty() || stopping; });
      if (queue.empty()) return;  // stopping, and everything is written
      batch.swap(queue);
      lock.unlock();
      writeAll(batch);
      const std::size_t count = batch.size();
      batch.clear();
      lock.lock();
      written += count;
      done.notify_all();
    }
  }

  void writeAll(const std::vector<std::string>& lines) noexcept {
    for (const std::string& line : lines) {
      try {
        target.append(line);
      } catch (...) {
        // Only allocation inside create_directories can throw; the line is lost.
      }
    }
  }

  const std::filesystem::path file;
  FollowedFile target;  // touched only by the writer thread (or under `mutex` without one)

  std::mutex mutex;
  std::condition_variable wake;  // the writer waits for lines or the stop
  std::condition_variable done;  // flushers wait for `written`
  std::vector<std::string> queue;
  std::uint64_t handed = 0;
  std::uint64_t written = 0;
  bool stopping = false;
  std::thread writer;
};

void LogWriter::sayOnStandardError(const std::string& sentence) {
  const std::string line = sentence + "\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
}

LogWriter::LogWriter(std::filesystem::path file, Refusal refused)
    : state_(std::make_unique<State>(std::move(file), std::move(refused))) {
  try {
    state_->writer = std::thread([state = state_.get()] { state->run(); });
  } catch (...) {
    // No thread to be had: write() falls back to writing on the caller's
    // thread rather than losing every line.
  }
}

LogWriter::~LogWriter() {
  if (!state_->writer.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_one();
  state_->writer.join();
}

const std::filesystem::path& LogWriter::file() const { return state_->file; }

void LogWriter::write(LogLevel level, std::string_view message) {
  try {
    std::string line = formatLogLine(std::chrono::system_clock::now(), level, message);
    State& state = *state_;
    if (!state.writer.joinable()) {
      std::lock_guard lock(state.mutex);
      state.target.append(line);
      return;
    }
    {
      std::lock_guard lock(state.mutex);
      state.queue.push_back(std::move(line));
      ++state.handed;
    }
    state.wake.notify_one();
  } catch (...) {
    // Out of memory: the line is dropped, the caller carries on.
  }
}

void LogWriter::flush() {
  State& state = *state_;
  if (!state.writer.joinable()) return;
  std::unique_lock lock(state.mutex);
  const std::uint64_t target = state.handed;
  state.done.wait(lock, [&] { return state.written >= target; });
}

}  // namespace tavelin::app
