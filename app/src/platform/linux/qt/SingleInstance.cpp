#include "platform/linux/qt/SingleInstance.hpp"

#include "platform/linux/posix/RuntimeFolder.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace tavelin::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kConnectWait = std::chrono::milliseconds(1000);
constexpr auto kAnswerWait = std::chrono::milliseconds(3000);
constexpr auto kRetryPause = std::chrono::milliseconds(100);

int millisecondsLeft(Clock::time_point deadline, std::chrono::milliseconds cap) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), cap).count());
}

std::string said(int error) { return std::strerror(error); }

// A line that never ends is not a request.
constexpr std::size_t kLongestRequest = 256;

std::optional<sockaddr_un> addressOf(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return address;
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

// One copy asking this one: what it sent so far.
struct SingleInstance::Connection {
  int fd = -1;
  std::unique_ptr<QSocketNotifier> readable;
  std::string pending;
};

SingleInstance::SingleInstance(QString folder, QString key) : folder_(std::move(folder)), key_(std::move(key)) {}

SingleInstance::~SingleInstance() {
  stopListening();
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::displayKey() {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) return QStringLiteral("none");
  QString key = QString::fromLocal8Bit(host) + QLatin1Char(':') + QString::number(display);
  std::free(host);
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
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
      // Only for telling the user which copy runs; the lock is what counts.
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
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

bool SingleInstance::askRunningCopy(Clock::time_point deadline) {
  const auto address = addressOf(socketPath().toLocal8Bit());
  if (!address) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto answered = [&] {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
      // A full queue of connections: the running copy is busy, wait for room.
      if (errno != EAGAIN && errno != EINPROGRESS) return false;
      if (!waitFor(fd, POLLOUT, deadline, kConnectWait)) return false;
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    const std::string_view request = kReopenRequest;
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
    while (answer.find('\n') == std::string::npos && answer.size() < kLongestRequest) {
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
  return answered;
}

bool SingleInstance::listen() {
  const QByteArray path = socketPath().toLocal8Bit();
  const auto address = addressOf(path);
  if (!address) {
    problem_ = "cannot listen on " + path.toStdString() + ": the path is too long for a socket";
    return false;
  }
  // Whatever socket is there was left by a copy that has died.
  ::unlink(path.constData());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // The folder is the user's alone; the socket is too, should it ever move.
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(path.constData(), 0600) != 0 || ::listen(fd, 8) != 0) {
    problem_ = "cannot listen on " + path.toStdString() + ": " + said(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  listenFd_ = fd;
  listening_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(listening_.get(), &QSocketNotifier::activated, this, [this] { acceptConnections(); });
  return true;
}

void SingleInstance::stopListening() {
  for (const auto& connection : connections_) ::close(connection->fd);
  connections_.clear();
  listening_.reset();
  if (listenFd_ < 0) return;
  ::close(listenFd_);
  listenFd_ = -1;
  ::unlink(socketPath().toLocal8Bit().constData());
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
        listen();
        return Role::primary;
      case Lock::held:
        if (askRunningCopy(deadline)) return Role::secondary;
        break;
    }
    if (Clock::now() >= deadline) {
      readHolder();
      return Role::unanswered;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

void SingleInstance::release() {
  stopListening();
  if (lockFd_ < 0) return;
  // Removed while still locked, so a copy waiting on this file sees it go.
  ::unlink(lockPath().toLocal8Bit().constData());
  ::close(lockFd_);
  lockFd_ = -1;
}

void SingleInstance::acceptConnections() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // none left, or one that gave up before we took it
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    Connection* raw = connection.get();
    connect(raw->readable.get(), &QSocketNotifier::activated, this, [this, raw] { readRequests(*raw); });
    connections_.push_back(std::move(connection));
    readRequests(*raw);
  }
}

void SingleInstance::readRequests(Connection& connection) {
  char buffer[256];
  for (;;) {
    const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Nothing more for now, or the other copy is done.
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) drop(connection);
      return;
    }
    connection.pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = connection.pending.find('\n')) != std::string::npos;) {
      const bool reopen = std::string_view(connection.pending).substr(0, end + 1) == kReopenRequest;
      connection.pending.erase(0, end + 1);
      if (!reopen) continue;  // not ours to understand
      const int fd = connection.fd;
      if (onReopen_) onReopen_();
      // The handler may have let the guard go, connections and all.
      if (std::ranges::none_of(connections_, [&](const auto& open) { return open.get() == &connection; })) return;
      const std::string_view answer = kReopenAnswer;
      [[maybe_unused]] const ssize_t wrote = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    if (connection.pending.size() > kLongestRequest) {
      drop(connection);
      return;
    }
  }
}

// Its notifier may be the one being handled: Qt allows deleting it there.
void SingleInstance::drop(Connection& connection) {
  ::close(connection.fd);
  std::erase_if(connections_, [&](const auto& open) { return open.get() == &connection; });
}

}  // namespace tavelin::app
