#include "platform/linux/qt/RequestListener.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavelin::app {

// One peer: what it sent so far, and until when it may stay without asking.
struct RequestListener::Connection {
  int fd = -1;
  std::unique_ptr<QSocketNotifier> readable;
  std::string pending;
  std::chrono::steady_clock::time_point idleUntil;
};

RequestListener::RequestListener(Answer answer, Limits limits) : answer_(std::move(answer)), limits_(limits) {
  // Checked a few times per idle period: a connection goes at most a
  // quarter late.
  idleSweep_.setInterval(std::max(limits_.idle / 4, std::chrono::milliseconds(1)));
  connect(&idleSweep_, &QTimer::timeout, this, [this] { dropIdle(); });
  resume_.setSingleShot(true);
  resume_.setInterval(limits_.outOfDescriptors);
  connect(&resume_, &QTimer::timeout, this, [this] {
    outOfDescriptors_ = false;
    updateAccepting();
    acceptConnections();
  });
}

RequestListener::~RequestListener() { stop(); }

std::optional<sockaddr_un> RequestListener::addressOf(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return address;
}

std::optional<std::string> RequestListener::listen(const QByteArray& path) {
  stop();
  const auto address = addressOf(path);
  if (!address) return "the path is too long for a socket";
  ::unlink(path.constData());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  struct stat bound {};
  // The folder is the user's alone; the socket is too, should it ever move.
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(path.constData(), 0600) != 0 || ::lstat(path.constData(), &bound) != 0 || ::listen(fd, 8) != 0) {
    const std::string why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return why;
  }
  path_ = path;
  listenFd_ = fd;
  boundAs_ = {static_cast<unsigned long>(bound.st_dev), static_cast<unsigned long>(bound.st_ino)};
  listening_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(listening_.get(), &QSocketNotifier::activated, this, [this] { acceptConnections(); });
  return std::nullopt;
}

void RequestListener::stop() {
  for (const auto& connection : connections_) ::close(connection->fd);
  connections_.clear();
  idleSweep_.stop();
  resume_.stop();
  outOfDescriptors_ = false;
  listening_.reset();
  if (listenFd_ < 0) return;
  ::close(listenFd_);
  listenFd_ = -1;
  // Only our own socket: another may have been put in its place.
  if (stillAtPath()) ::unlink(path_.constData());
  boundAs_.reset();
}

bool RequestListener::stillAtPath() const {
  struct stat now {};
  return boundAs_ && ::lstat(path_.constData(), &now) == 0 && S_ISSOCK(now.st_mode) &&
         static_cast<unsigned long>(now.st_dev) == boundAs_->first &&
         static_cast<unsigned long>(now.st_ino) == boundAs_->second;
}

bool RequestListener::accepting() const { return listening_ && listening_->isEnabled(); }

void RequestListener::updateAccepting() {
  if (listening_) listening_->setEnabled(!outOfDescriptors_ && connections_.size() < limits_.connections);
  if (connections_.empty()) {
    idleSweep_.stop();
  } else if (!idleSweep_.isActive()) {
    idleSweep_.start();
  }
}

void RequestListener::acceptConnections() {
  while (listenFd_ >= 0 && !outOfDescriptors_ && connections_.size() < limits_.connections) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of descriptors or memory: the connection stays queued, and the
      // socket stays readable. Asking again at once would take a core.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        outOfDescriptors_ = true;
        resume_.start();
      }
      break;  // none left, or one that gave up before we took it
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->idleUntil = std::chrono::steady_clock::now() + limits_.idle;
    connection->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    Connection* raw = connection.get();
    connect(raw->readable.get(), &QSocketNotifier::activated, this, [this, raw] { readRequests(*raw); });
    connections_.push_back(std::move(connection));
    readRequests(*raw);
  }
  updateAccepting();
}

void RequestListener::readRequests(Connection& connection) {
  const auto open = [&] {
    return std::ranges::any_of(connections_, [&](const auto& c) { return c.get() == &connection; });
  };
  char buffer[256];
  for (;;) {
    const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Nothing more for now, or the peer is done.
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) drop(connection);
      return;
    }
    connection.pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = connection.pending.find('\n')) != std::string::npos;) {
      const std::string line = connection.pending.substr(0, end + 1);
      connection.pending.erase(0, end + 1);
      const int fd = connection.fd;
      const auto answer = answer_ ? answer_(line) : std::nullopt;
      // The answer may have stopped the listener, connections and all.
      if (!open()) return;
      if (!answer) continue;  // not ours to understand
      connection.idleUntil = std::chrono::steady_clock::now() + limits_.idle;
      [[maybe_unused]] const ssize_t wrote = ::send(fd, answer->data(), answer->size(), MSG_NOSIGNAL);
    }
    // A line that never ends is not a request.
    if (connection.pending.size() > kLongestRequest) {
      drop(connection);
      return;
    }
  }
}

// Its notifier may be the one being handled: Qt allows deleting it there.
void RequestListener::drop(Connection& connection) {
  ::close(connection.fd);
  std::erase_if(connections_, [&](const auto& open) { return open.get() == &connection; });
  updateAccepting();
}

void RequestListener::dropIdle() {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(connections_, [&](const auto& connection) {
    if (connection->idleUntil > now) return false;
    ::close(connection->fd);
    return true;
  });
  updateAccepting();
  // Room again: take what waited in the queue meanwhile.
  acceptConnections();
}

}  // namespace tavelin::app
