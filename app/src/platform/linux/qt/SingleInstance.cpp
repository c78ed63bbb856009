#include "platform/linux/qt/SingleInstance.hpp"

#include "platform/linux/posix/RuntimeFolder.hpp"
#include "platform/linux/qt/XcbDisplay.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace tavelin::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kConnectWait = std::chrono::milliseconds(1000);
constexpr auto kAnswerWait = std::chrono::milliseconds(3000);
constexpr auto kRetryPause = std::chrono::milliseconds(100);
// How often the running copy looks whether its lock file and socket are
// still there; folder cleaners remove files by age, not often.
constexpr auto kRecheckEvery = std::chrono::seconds(5);

int millisecondsLeft(Clock::time_point deadline, std::chrono::milliseconds cap) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), cap).count());
}

std::string said(int error) { return std::strerror(error); }

constexpr std::string_view requestLine(CopyRequest request) {
  switch (request) {
    case CopyRequest::reopen: return SingleInstance::kReopenRequest;
    case CopyRequest::showTypingWindow: return SingleInstance::kShowRequest;
    case CopyRequest::showSettings: return SingleInstance::kSettingsRequest;
  }
  return SingleInstance::kReopenRequest;
}

std::optional<CopyRequest> requestOf(std::string_view line) {
  for (const CopyRequest request : {CopyRequest::reopen, CopyRequest::showTypingWindow, CopyRequest::showSettings}) {
    if (line == requestLine(request)) return request;
  }
  return std::nullopt;
}

constexpr std::size_t kLongestAnswer = RequestListener::kLongestRequest;

// Whether `fd` is the file now at `path`: a folder cleaner may have removed
// it, and a new one may stand there.
bool sameFile(int fd, const QByteArray& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Waits for `events` on `fd` until `deadline`, at most `cap` at a time.
bool waitFor(int fd, short events, Clock::time_point deadline, std::chrono::milliseconds cap) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, millisecondsLeft(deadline, cap));
    if (ready > 0) return (watched.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

SingleInstance::SingleInstance(QString folder, QString key)
    : folder_(std::move(folder)), key_(std::move(key)), listener_([this](std::string_view line) {
        return answer(line);
      }) {
  recheck_.setInterval(kRecheckEvery);
  connect(&recheck_, &QTimer::timeout, this, [this] { recheck(); });
}

SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::displayKey() {
  // A Wayland session is told apart by its own display, not by the X display
  // of the XWayland it may also run: two sessions of one user share the
  // runtime folder and could otherwise be given the same X display number.
  // The key keeps no ':' so that it never meets an X display's.
  if (const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY"); !wayland.isEmpty()) {
    QString key = wayland;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char(':')}) key.replace(c, QLatin1Char('_'));
    return key;
  }
  const auto name = XcbDisplay::parseName();
  if (!name) return QStringLiteral("none");
  QString key = QString::fromStdString(name->host) + QLatin1Char(':') + QString::number(name->display);
  // A host given as a socket path would otherwise name folders.
  key.replace(QLatin1Char('/'), QLatin1Char('_'));
  return key;
}

QString SingleInstance::lockPath() const { return folder_ + QLatin1Char('/') + key_ + QStringLiteral(".lock"); }
QString SingleInstance::socketPath() const { return folder_ + QLatin1Char('/') + key_ + QStringLiteral(".socket"); }

bool SingleInstance::prepareFolder() {
  const auto prepared = prepareRuntimeFolder(folder_.toLocal8Bit().toStdString());
  if (!prepared) problem_ = prepared.error();
  return prepared.has_value();
}

SingleInstance::Lock SingleInstance::tryLock() {
  const QByteArray path = lockPath().toLocal8Bit();
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Close-on-exec: a program we launch must not keep the lock after we die.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      problem_ = "cannot open " + path.toStdString() + ": " + said(errno);
      return Lock::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return Lock::held;
      problem_ = "cannot lock " + path.toStdString() + ": " + said(error);
      return Lock::failed;
    }
    // A copy that was letting go removed the file between our open and our
    // lock: this lock is on a file nobody else will look at. Start over.
    if (sameFile(fd, path)) {
      const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
      // Only for telling the user which copy runs; the lock is what counts.
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
      if (lockFd_ >= 0) ::close(lockFd_);
      lockFd_ = fd;
      return Lock::taken;
    }
    ::close(fd);
  }
  problem_ = "cannot keep hold of " + path.toStdString();
  return Lock::failed;
}

void SingleInstance::readHolder() {
  holder_.reset();
  const int fd = ::open(lockPath().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  char text[32] = {};
  const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  if (read <= 0) return;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  if (end != text && pid > 0) holder_ = pid;
}

SingleInstance::Reply SingleInstance::askRunningCopy(Clock::time_point deadline, CopyRequest what) {
  const auto address = RequestListener::addressOf(socketPath().toLocal8Bit());
  if (!address) return Reply::nobody;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Reply::nobody;
  // A full queue or a connection both say someone listens: a copy that is
  // alive, whether or not it answers.
  bool listening = false;
  const auto answered = [&] {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
      // A full queue of connections: the running copy is busy, wait for room.
      if (errno != EAGAIN && errno != EINPROGRESS) return false;
      listening = true;
      if (!waitFor(fd, POLLOUT, deadline, kConnectWait)) return false;
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    listening = true;
    const std::string_view request = requestLine(what);
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t wrote = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (wrote > 0) {
        sent += static_cast<std::size_t>(wrote);
      } else if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
        return false;
      } else if (!waitFor(fd, POLLOUT, deadline, kAnswerWait)) {
        return false;
      }
    }
    // The answer says the running copy took the request, not merely that a
    // socket was there.
    std::string answer;
    while (answer.find('\n') == std::string::npos && answer.size() < kLongestAnswer) {
      if (!waitFor(fd, POLLIN, deadline, kAnswerWait)) return false;
      char buffer[64];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got == 0) return false;
      if (got < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        return false;
      }
      answer.append(buffer, static_cast<std::size_t>(got));
    }
    return answer.substr(0, answer.find('\n') + 1) == kReopenAnswer;
  }();
  ::close(fd);
  if (answered) return Reply::answered;
  return listening ? Reply::silent : Reply::nobody;
}

bool SingleInstance::listen() {
  const QByteArray path = socketPath().toLocal8Bit();
  if (const auto failed = listener_.listen(path)) {
    problem_ = "cannot listen on " + path.toStdString() + ": " + *failed;
    return false;
  }
  return true;
}

SingleInstance::Reply SingleInstance::awaitAnswer(Clock::time_point deadline) {
  for (;;) {
    const Reply reply = askRunningCopy(deadline);
    if (reply != Reply::silent || Clock::now() >= deadline) return reply;
    std::this_thread::sleep_for(kRetryPause);
  }
}

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience) {
  problem_.reset();
  if (lockFd_ >= 0) return Role::primary;
  if (!prepareFolder()) return Role::alone;
  const auto deadline = Clock::now() + patience;
  for (;;) {
    switch (tryLock()) {
      case Lock::failed: return Role::alone;
      case Lock::taken:
        // The lock file may have been removed under a copy that still runs
        // and listens: that copy is the one, whatever the lock says.
        switch (awaitAnswer(deadline)) {
          case Reply::nobody:
            listen();
            recheck_.start();
            return Role::primary;
          case Reply::answered: letLockGo(); return Role::secondary;
          case Reply::silent:
            letLockGo();
            holder_.reset();
            return Role::unanswered;
        }
        break;
      case Lock::held:
        if (askRunningCopy(deadline) == Reply::answered) return Role::secondary;
        break;
    }
    if (Clock::now() >= deadline) {
      readHolder();
      return Role::unanswered;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

void SingleInstance::recheck() {
  if (lockFd_ < 0) return;
  const std::optional<std::string> trouble = [this]() -> std::optional<std::string> {
    const std::string lock = lockPath().toLocal8Bit().toStdString();
    // The folder may have gone with the file.
    if (!sameFile(lockFd_, lockPath().toLocal8Bit())) {
      const Lock retaken = prepareFolder() ? tryLock() : Lock::failed;
      if (retaken == Lock::held) {
        return "Another copy holds the lock file " + lock + " now; it may run beside this one.";
      }
      if (retaken == Lock::failed) {
        return "Lost the lock file " + lock + " and cannot take it again: " + problem_.value_or("") + ".";
      }
      warn("The lock file " + lock + " was removed; took it again.");
    }
    if (!listener_.stillAtPath()) {
      const std::string socket = socketPath().toLocal8Bit().toStdString();
      if (!listen()) return "Lost the socket " + socket + " and cannot listen again: " + problem_.value_or("") + ".";
      warn("The socket " + socket + " was removed; listening there again.");
    }
    return std::nullopt;
  }();
  // A trouble that lasts is said once, not every few seconds.
  if (trouble && trouble != lastTrouble_) warn(*trouble);
  lastTrouble_ = trouble;
}

void SingleInstance::warn(const std::string& sentence) {
  if (onWarning_) onWarning_(sentence);
}

std::optional<std::string> SingleInstance::answer(std::string_view line) {
  const auto request = requestOf(line);
  if (!request) return std::nullopt;  // not ours to understand
  if (onRequest_) onRequest_(*request);
  return std::string(kReopenAnswer);
}

// A shared lock tried and given back at once: it disturbs neither the holder
// nor a copy about to take it.
bool SingleInstance::lockHeldElsewhere() const {
  const int fd = ::open(lockPath().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

SingleInstance::Reach SingleInstance::ask(CopyRequest request, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    const Reply reply = askRunningCopy(deadline, request);
    if (reply == Reply::answered) return Reach::answered;
    // Nobody listens and nobody holds the lock: no copy runs. A held lock
    // without a socket is a copy still starting: ask again.
    if (reply == Reply::nobody && !lockHeldElsewhere()) return Reach::none;
    if (Clock::now() >= deadline) {
      readHolder();
      return Reach::unanswered;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

std::optional<SingleInstance::Leaving> SingleInstance::leaving(Role role) const {
  switch (role) {
    case Role::primary:
    case Role::alone: return std::nullopt;
    case Role::secondary: return Leaving{0, "tavelin: already running; asked it to show its settings.\n"};
    case Role::unanswered: {
      const std::string pid = holder_ ? " (pid " + std::to_string(*holder_) + ")" : "";
      return Leaving{1, "tavelin: a copy already runs on this display" + pid + " but did not answer; leaving it be.\n"};
    }
  }
  return std::nullopt;
}

std::optional<std::string> SingleInstance::weakness(Role role) const {
  if (role == Role::alone) {
    return "No single-instance lock (" + problem_.value_or("") + "); a second copy could start beside this one.";
  }
  if (problem_) return "A second copy will not reach this one: " + *problem_ + ".";
  return std::nullopt;
}

// Removed while still locked, so a copy waiting on this file sees it go; but
// only while it is ours, not a lock another copy took after ours was removed.
void SingleInstance::letLockGo() {
  if (lockFd_ < 0) return;
  const QByteArray path = lockPath().toLocal8Bit();
  if (sameFile(lockFd_, path)) ::unlink(path.constData());
  ::close(lockFd_);
  lockFd_ = -1;
}

void SingleInstance::release() {
  recheck_.stop();
  listener_.stop();
  letLockGo();
}

}  // namespace tavelin::app
