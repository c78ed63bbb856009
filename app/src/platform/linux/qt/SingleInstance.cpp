#include "platform/linux/qt/SingleInstance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QLocalSocket>
#include <QPointer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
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

}  // namespace

SingleInstance::SingleInstance(QString folder, QString key) : folder_(std::move(folder)), key_(std::move(key)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
}

SingleInstance::~SingleInstance() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::defaultFolder() {
  return QStringLiteral("/tmp/tavelin-") + QString::number(static_cast<qulonglong>(::geteuid()));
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

// The folder sits in a place every user can write to: it must be a real
// folder of ours that nobody else can enter, or another user could hold our
// lock or answer in our place.
bool SingleInstance::prepareFolder() {
  const QByteArray path = folder_.toLocal8Bit();
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    problem_ = "cannot make " + path.toStdString() + ": " + said(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) {
    problem_ = "cannot look at " + path.toStdString() + ": " + said(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    problem_ = path.toStdString() + " is not a folder of this user's";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
    problem_ = path.toStdString() + " is open to other users and cannot be closed: " + said(errno);
    return false;
  }
  return true;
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
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  if (!socket.waitForConnected(millisecondsLeft(deadline, kConnectWait))) return false;
  socket.write(kReopenRequest);
  if (!socket.waitForBytesWritten(millisecondsLeft(deadline, kAnswerWait))) return false;
  // The answer says the running copy took the request, not merely that a
  // socket was there.
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(millisecondsLeft(deadline, kAnswerWait))) return false;
  }
  return socket.readLine() == kReopenAnswer;
}

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience) {
  problem_.reset();
  if (lockFd_ >= 0) return Role::primary;
  if (!prepareFolder()) return Role::alone;
  const auto deadline = Clock::now() + patience;
  for (;;) {
    switch (tryLock()) {
      case Lock::failed: return Role::alone;
      case Lock::taken: {
        // Whatever socket is there was left by a copy that has died.
        QLocalServer::removeServer(socketPath());
        if (!server_.listen(socketPath())) {
          problem_ = "cannot listen on " + socketPath().toStdString() + ": " + server_.errorString().toStdString();
        }
        return Role::primary;
      }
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
  server_.close();
  if (lockFd_ < 0) return;
  // Removed while still locked, so a copy waiting on this file sees it go.
  ::unlink(lockPath().toLocal8Bit().constData());
  ::close(lockFd_);
  lockFd_ = -1;
}

void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QPointer<QLocalSocket> guarded(socket);
    auto readRequests = [this, guarded] {
      while (guarded && guarded->canReadLine()) {
        const QByteArray line = guarded->readLine();
        if (line != kReopenRequest) continue;  // not ours to understand
        if (onReopen_) onReopen_();
        if (guarded) guarded->write(kReopenAnswer);
      }
      // A line that never ends is not a request.
      if (guarded && guarded->bytesAvailable() > 256) guarded->abort();
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequests);
    readRequests();
  }
}

}  // namespace tavelin::app
