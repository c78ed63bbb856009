#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CopyRequest.hpp"
#include "platform/linux/qt/RequestListener.hpp"

namespace tavelin::app {

// One running copy per user and display. A lock on a file (flock) says which
// copy runs: the kernel holds it exactly as long as that copy lives, frozen
// or not, so a live copy is never replaced and a dead one always is. The
// running copy listens on a socket beside the lock; a copy started while it
// runs asks it to reopen (show its settings) and leaves. A lock file removed
// under the running copy (folder cleaners do that) is no way in for a second
// one: a copy that gets a lock still asks the socket first, and the running
// copy takes its lock and socket again when it finds them gone.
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
  // Lets the lock go (see release) if still held.
  ~SingleInstance() override;

  // The display as a file name: $WAYLAND_DISPLAY's name when it is set (a
  // path's slashes made '_'); otherwise $DISPLAY's host and display number,
  // the screen left out (":0" and ":0.0" are one display); "none" without one.
  static QString displayKey();

  QString lockPath() const;
  QString socketPath() const;

  // Takes the lock, or asks the copy holding it to reopen. While the holder
  // does not answer (it may be starting up, or frozen for a while), keeps
  // asking for up to `patience`; the lock is taken at once if it dies.
  Role claim(std::chrono::milliseconds patience = std::chrono::seconds(5));

  // What a copy that is not to run says and its exit status, for a role that
  // leaves: none for the roles that run.
  struct Leaving {
    int status;
    std::string sentence;
  };
  std::optional<Leaving> leaving(Role role) const;
  // The sentence for the log when the guard is weaker than it should be.
  std::optional<std::string> weakness(Role role) const;

  // Asks the running copy for `request` without ever becoming it: whether it
  // took the request, runs but did not answer within `patience`, or none runs.
  enum class Reach { answered, unanswered, none };
  Reach ask(CopyRequest request, std::chrono::milliseconds patience = std::chrono::seconds(5));

  // Why the guard is weaker than it should be, for the log: the lock could
  // not be had (alone), or it is ours but a second copy cannot reach us.
  const std::optional<std::string>& problem() const { return problem_; }
  // The process id written into the lock file by the copy holding it, as
  // last seen by claim().
  std::optional<long> holder() const { return holder_; }

  // Stops listening and removes the socket and the lock file, then lets the
  // lock go, so the next copy starts afresh.
  void release();

  // Runs on the main thread for each request from another copy.
  void onRequest(std::function<void(CopyRequest)> handler) { onRequest_ = std::move(handler); }
  // Runs on the main thread with a sentence for the log when the lock file
  // or the socket went missing under the running copy.
  void onWarning(std::function<void(const std::string&)> handler) { onWarning_ = std::move(handler); }

  // Takes the lock file and the socket again if they went missing; the
  // running copy does so every few seconds.
  void recheck();

  // The request lines, one a request, and the answer to each.
  static constexpr const char* kReopenRequest = "reopen\n";
  static constexpr const char* kShowRequest = "show\n";
  static constexpr const char* kSettingsRequest = "settings\n";
  static constexpr const char* kReopenAnswer = "ok\n";

 private:
  enum class Lock { taken, held, failed };
  // What the socket said: the running copy took the request; someone
  // listens but did not answer in time; nobody listens.
  enum class Reply { answered, silent, nobody };
  bool prepareFolder();
  Lock tryLock();
  void readHolder();
  Reply askRunningCopy(std::chrono::steady_clock::time_point deadline, CopyRequest request = CopyRequest::reopen);
  Reply awaitAnswer(std::chrono::steady_clock::time_point deadline);
  bool lockHeldElsewhere() const;
  bool listen();
  void letLockGo();
  std::optional<std::string> answer(std::string_view line);
  void warn(const std::string& sentence);

  QString folder_;
  QString key_;
  int lockFd_ = -1;
  // The socket other copies reach this one on.
  RequestListener listener_;
  QTimer recheck_;
  std::optional<std::string> lastTrouble_;
  std::optional<std::string> problem_;
  std::optional<long> holder_;
  std::function<void(CopyRequest)> onRequest_;
  std::function<void(const std::string&)> onWarning_;
};

}  // namespace tavelin::app
