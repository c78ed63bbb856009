#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelin::app {

// One running copy per user and display. A lock on a file (flock) says which
// copy runs: the kernel holds it exactly as long as that copy lives, frozen
// or not, so a live copy is never replaced and a dead one always is. The
// running copy listens on a socket beside the lock; a copy started while it
// runs asks it to reopen (show its settings) and leaves.
class SingleInstance final : public QObject {
 public:
  enum class Role {
    primary,     // the lock is ours: carry on starting up
    secondary,   // another copy runs and took the request: leave
    unanswered,  // another copy runs but did not answer in time: leave it be
    alone,       // no lock could be had at all; run without the guard
  };

  // `folder`, the runtime folder, holds "<key>.lock" and "<key>.socket"; it is
  // made when missing and checked by prepareRuntimeFolder.
  SingleInstance(QString folder, QString key);
  ~SingleInstance() override;

  // The display of $DISPLAY as a file name: host and display number, the
  // screen left out (":0" and ":0.0" are one display); "none" without one.
  static QString displayKey();

  QString lockPath() const;
  QString socketPath() const;

  // Takes the lock, or asks the copy holding it to reopen. While the holder
  // does not answer (it may be starting up, or frozen for a while), keeps
  // asking for up to `patience`; the lock is taken at once if it dies.
  Role claim(std::chrono::milliseconds patience = std::chrono::seconds(5));

  // Why the guard is weaker than it should be, for the log: the lock could
  // not be had (alone), or it is ours but a second copy cannot reach us.
  const std::optional<std::string>& problem() const { return problem_; }
  // The process id written into the lock file by the copy holding it, as
  // last seen by claim().
  std::optional<long> holder() const { return holder_; }

  // Stops listening and removes the socket and the lock file, then lets the
  // lock go, so the next copy starts afresh.
  void release();

  // Runs on the main thread for each reopen request from another copy.
  void onReopen(std::function<void()> handler) { onReopen_ = std::move(handler); }

  static constexpr const char* kReopenRequest = "reopen\n";
  static constexpr const char* kReopenAnswer = "ok\n";

 private:
  enum class Lock { taken, held, failed };
  bool prepareFolder();
  Lock tryLock();
  void readHolder();
  bool askRunningCopy(std::chrono::steady_clock::time_point deadline);
  bool listen();
  void stopListening();
  void acceptConnections();
  struct Connection;
  void readRequests(Connection& connection);
  void drop(Connection& connection);

  QString folder_;
  QString key_;
  int lockFd_ = -1;
  // The socket other copies reach this one on: a plain Unix socket, watched
  // by the event loop.
  int listenFd_ = -1;
  std::unique_ptr<QSocketNotifier> listening_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::optional<std::string> problem_;
  std::optional<long> holder_;
  std::function<void()> onReopen_;
};

}  // namespace tavelin::app
