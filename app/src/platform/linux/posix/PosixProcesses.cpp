#include "platform/linux/posix/PosixProcesses.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

extern char** environ;

namespace tavelin::app {
namespace {

std::string describe(int error) {
  std::array<char, 256> buffer{};
  return strerror_r(error, buffer.data(), buffer.size());  // the GNU form: gives the text
}

// Owns one file descriptor, so that no return path can leak it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// When this process runs with a standard descriptor closed, pipe2 can hand out
// 0, 1 or 2, and the child's dup2 onto 1 and 2 would overwrite a pipe end
// before it is duplicated. Keeping every end above 2 rules that out.
std::expected<Descriptor, int> aboveStandard(Descriptor fd) {
  if (fd.get() > 2) return fd;
  const int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return std::unexpected(errno);
  return Descriptor(moved);
}

struct Pipe {
  Descriptor read;
  Descriptor write;
};

// Close-on-exec from the start, so children that other threads start
// meanwhile never inherit an end (which would hold our reads open).
std::expected<Pipe, int> makePipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return std::unexpected(errno);
  Descriptor read(ends[0]);
  // Only our end: the child's writes still wait for room. Ours must not
  // wait once the child has ended and a child of its own holds the pipe.
  if (::fcntl(read.get(), F_SETFL, O_NONBLOCK) != 0) return std::unexpected(errno);
  Descriptor write(ends[1]);
  auto safeRead = aboveStandard(std::move(read));
  if (!safeRead) return std::unexpected(safeRead.error());
  auto safeWrite = aboveStandard(std::move(write));
  if (!safeWrite) return std::unexpected(safeWrite.error());
  return Pipe{std::move(*safeRead), std::move(*safeWrite)};
}

class FileActions {
 public:
  FileActions() : error_(posix_spawn_file_actions_init(&actions_)), initialised_(error_ == 0) {}
  ~FileActions() {
    if (initialised_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  int redirect(int from, int to) {
    if (error_ == 0) error_ = posix_spawn_file_actions_adddup2(&actions_, from, to);
    return error_;
  }
  int error() const { return error_; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  int error_;
  bool initialised_;
};

// The child starts with no signal blocked and every signal at its default
// action: a mask or an ignored SIGPIPE belonging to the calling thread is no
// business of the command's.
class CleanSignals {
 public:
  CleanSignals() : error_(posix_spawnattr_init(&attributes_)), initialised_(error_ == 0) {
    if (!initialised_) return;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    error_ = posix_spawnattr_setsigmask(&attributes_, &none);
    if (error_ == 0) error_ = posix_spawnattr_setsigdefault(&attributes_, &all);
    if (error_ == 0) error_ = posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~CleanSignals() {
    if (initialised_) posix_spawnattr_destroy(&attributes_);
  }
  CleanSignals(const CleanSignals&) = delete;
  CleanSignals& operator=(const CleanSignals&) = delete;

  int error() const { return error_; }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
  int error_;
  bool initialised_;
};

// The last kKeptOutputBytes of a stream, and how many came before them.
class OutputTail {
 public:
  void append(const char* data, std::size_t size) {
    text_.append(data, size);
    // Cut in steps of the kept size, so each byte is moved about once.
    if (text_.size() >= 2 * kKeptOutputBytes) cut();
  }

  // The kept text never begins inside a UTF-8 character.
  void finish(std::string& text, std::uint64_t& dropped) {
    cut();
    std::size_t partial = 0;
    while (dropped_ > 0 && partial < 3 && partial < text_.size() &&
           (static_cast<unsigned char>(text_[partial]) & 0xC0) == 0x80) {
      ++partial;
    }
    text_.erase(0, partial);
    dropped = dropped_ + partial;
    text = std::move(text_);
  }

 private:
  void cut() {
    if (text_.size() <= kKeptOutputBytes) return;
    const std::size_t excess = text_.size() - kKeptOutputBytes;
    text_.erase(0, excess);
    dropped_ += excess;
  }

  std::string text_;
  std::uint64_t dropped_ = 0;
};

struct Stream {
  Descriptor pipe;
  OutputTail tail;
};

// Reads once what `stream` holds; closes it at its end or on an error.
void readSome(Stream& stream, std::string& buffer) {
  const ssize_t got = ::read(stream.pipe.get(), buffer.data(), buffer.size());
  if (got > 0) {
    stream.tail.append(buffer.data(), static_cast<std::size_t>(got));
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    stream.pipe.reset();
  }
}

// Once the process has ended, takes what its pipe holds and no more: a child
// it left in the background may keep the pipe open and go on writing.
void takeWhatIsLeft(Stream& stream, std::string& buffer) {
  if (!stream.pipe) return;
  const int capacity = ::fcntl(stream.pipe.get(), F_GETPIPE_SZ);
  std::size_t budget = capacity > 0 ? static_cast<std::size_t>(capacity) : kKeptOutputBytes;
  while (budget > 0) {
    const ssize_t got = ::read(stream.pipe.get(), buffer.data(), std::min(buffer.size(), budget));
    if (got > 0) {
      stream.tail.append(buffer.data(), static_cast<std::size_t>(got));
      budget -= static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // empty for now, or at its end
    }
  }
  stream.pipe.reset();
}

// Whether the process has ended: its wait status once reaped here, or gone
// when something else reaped it (the final wait then says why).
struct Exit {
  bool ended = false;
  std::optional<int> status;
};

Exit exitOf(pid_t pid) {
  int status = 0;
  pid_t reaped = 0;
  while ((reaped = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (reaped == pid) return {true, status};
  return {reaped < 0, std::nullopt};
}

// Reads both streams as data arrives on either, until the process has ended
// or closed both. Gives the wait status when the process was reaped here.
std::optional<int> follow(pid_t pid, std::array<Stream, 2>& streams) {
  // Readable once the process has ended. Where the kernel has none, the
  // process is looked at between polls instead.
  // (The system call itself: this C library declares its wrapper without C linkage.)
  Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  std::string buffer(64 * 1024, '\0');
  while (streams[0].pipe || streams[1].pipe) {
    std::array<pollfd, 3> polls{};
    std::array<Stream*, 2> which{};
    nfds_t count = 0;
    for (Stream& stream : streams) {
      if (!stream.pipe) continue;
      which[count] = &stream;
      polls[count++] = pollfd{stream.pipe.get(), POLLIN, 0};
    }
    const nfds_t pipes = count;
    if (ended) polls[count++] = pollfd{ended.get(), POLLIN, 0};
    if (::poll(polls.data(), count, ended ? -1 : 50) < 0) {
      if (errno == EINTR) continue;
      // Cannot watch the pipes any more: closing them lets the child finish
      // (its writes fail) instead of leaving it blocked forever.
      for (Stream& stream : streams) stream.pipe.reset();
      return std::nullopt;
    }
    for (nfds_t k = 0; k < pipes; ++k) {
      if (polls[k].revents != 0) readSome(*which[k], buffer);
    }
    const bool looked = !ended || polls[pipes].revents != 0;
    const Exit exit = looked ? exitOf(pid) : Exit{};
    if (exit.ended) {
      for (Stream& stream : streams) takeWhatIsLeft(stream, buffer);
      return exit.status;
    }
    // Said to have ended but not yet waitable: look between polls from now
    // on rather than spin on a descriptor that stays readable.
    if (ended && looked) ended.reset();
  }
  return std::nullopt;
}

int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

}  // namespace

std::expected<ProcessResult, std::string> PosixProcesses::run(const std::string& executable,
                                                              const std::vector<std::string>& arguments) {
  // The program would see each text only up to its first NUL: less than was
  // asked for, and not what the caller logs.
  const auto holdsNul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
  if (holdsNul(executable) || std::ranges::any_of(arguments, holdsNul)) return std::unexpected(describe(EINVAL));

  auto output = makePipe();
  if (!output) return std::unexpected(describe(output.error()));
  auto error = makePipe();
  if (!error) return std::unexpected(describe(error.error()));

  FileActions actions;
  actions.redirect(output->write.get(), STDOUT_FILENO);
  actions.redirect(error->write.get(), STDERR_FILENO);
  if (actions.error() != 0) return std::unexpected(describe(actions.error()));
  const CleanSignals signals;
  if (signals.error() != 0) return std::unexpected(describe(signals.error()));

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, executable.c_str(), actions.get(), signals.get(), argv.data(), environ);
  // Only the child may hold the write ends, or the reads never see the end.
  output->write.reset();
  error->write.reset();
  if (spawned != 0) return std::unexpected(describe(spawned));

  std::array<Stream, 2> streams{Stream{std::move(output->read), {}}, Stream{std::move(error->read), {}}};
  std::optional<int> reaped = follow(pid, streams);
  ProcessResult result;
  streams[0].tail.finish(result.standardOutput, result.standardOutputDropped);
  streams[1].tail.finish(result.standardError, result.standardErrorDropped);

  int status = reaped.value_or(0);
  while (!reaped && ::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(describe(errno));
  }
  result.status = decodeStatus(status);
  return result;
}

}  // namespace tavelin::app
