#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tavelin::app {

// SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM end the
// application the way its Quit item does, so the shut-down steps run and the
// log is complete; a broken pipe (SIGPIPE) ends nothing. The handler only
// writes a byte to a pipe; the event loop reads it and quits on the main
// thread.
class TerminationSignals final : public QObject {
 public:
  // One per process; `quit` runs on the main thread for each signal.
  explicit TerminationSignals(std::function<void()> quit);
  ~TerminationSignals() override;

  // A write into a pipe whose reader has gone fails instead of ending the
  // process; done first thing, since Qt may write before anything else runs.
  static bool surviveBrokenPipes();

  // False when the pipe or the handlers could not be set up.
  bool installed() const { return notifier_ != nullptr; }

 private:
  std::function<void()> quit_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavelin::app
