#pragma once

#include <sys/un.h>

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace tavelin::app {

// A Unix socket that answers one-line requests, on the main thread's loop.
// Whoever can reach the socket can open connections faster than anyone needs
// them: only a few are served at a time, and the rest wait in the kernel's
// queue; a connection that asks nothing for a while is dropped; and when
// the process runs out of file descriptors, accepting pauses for a moment
// instead of being woken again and again for a connection it cannot take.
class RequestListener final : public QObject {
 public:
  struct Limits {
    std::size_t connections = 4;
    std::chrono::milliseconds idle{3000};
    std::chrono::milliseconds outOfDescriptors{250};
  };
  // The answer to one request line (newline included), or none for a line
  // that is not understood. May stop the listener.
  using Answer = std::function<std::optional<std::string>(std::string_view line)>;

  explicit RequestListener(Answer answer, Limits limits);
  explicit RequestListener(Answer answer) : RequestListener(std::move(answer), Limits{}) {}
  ~RequestListener() override;
  RequestListener(const RequestListener&) = delete;
  RequestListener& operator=(const RequestListener&) = delete;

  // Listens at `path`, replacing whatever is there (the socket of a copy that
  // has died); none on success, else why not.
  std::optional<std::string> listen(const QByteArray& path);
  // Drops every connection, stops listening and removes the socket.
  void stop();
  bool listening() const { return listenFd_ >= 0; }
  // Whether the file at the path is still the socket we listen on: a folder
  // cleaner may remove it while we run.
  bool stillAtPath() const;

  std::size_t connectionCount() const { return connections_.size(); }
  bool accepting() const;

  static constexpr std::size_t kLongestRequest = 256;

  // The address of a socket at `path`; none for a path too long for one.
  static std::optional<sockaddr_un> addressOf(const QByteArray& path);

 private:
  struct Connection;
  void acceptConnections();
  void readRequests(Connection& connection);
  void drop(Connection& connection);
  void dropIdle();
  void updateAccepting();

  Answer answer_;
  Limits limits_;
  QByteArray path_;
  int listenFd_ = -1;
  // The socket file's identity, to tell it from one put in its place.
  std::optional<std::pair<unsigned long, unsigned long>> boundAs_;
  std::unique_ptr<QSocketNotifier> listening_;
  std::vector<std::unique_ptr<Connection>> connections_;
  QTimer idleSweep_;
  QTimer resume_;
  bool outOfDescriptors_ = false;
};

}  // namespace tavelin::app
