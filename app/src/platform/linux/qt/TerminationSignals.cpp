#include "platform/linux/qt/TerminationSignals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace tavelin::app {
namespace {

int pipeFds[2] = {-1, -1};

// Every signal whose default would end the process without a word, and that
// someone may well send on purpose or by accident: all of them end the run
// in order. SIGHUP comes when the terminal that started Tavelin is closed.
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

void onTerminationSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  // Nothing to do when the pipe is full: a quit is already on its way.
  [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
  errno = saved;
}

// A reader that went away (the end of `tavelin 2>&1 | head`, a restarted
// journal) makes the write fail with EPIPE instead. Caught rather than
// ignored: an ignored signal would stay ignored in every program we start,
// a caught one is back to its default there.
void onBrokenPipe(int) {}

bool install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool TerminationSignals::surviveBrokenPipes() { return install(SIGPIPE, onBrokenPipe); }

TerminationSignals::TerminationSignals(std::function<void()> quit) : quit_(std::move(quit)) {
  if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  if (!surviveBrokenPipes()) return;
  for (const int signal : kQuitSignals) {
    if (!install(signal, onTerminationSignal)) return;
  }

  notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    if (quit_) quit_();
  });
}

TerminationSignals::~TerminationSignals() {
  // Back to the default: a signal after this ends the process at once. A
  // broken pipe stays harmless to the end.
  for (const int signal : kQuitSignals) install(signal, SIG_DFL);
}

}  // namespace tavelin::app
