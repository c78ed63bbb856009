/*
 * Checks that TerminationSignals turns each listed stop signal into exactly one call of its quit
 * callback, made afterwards from the Qt event loop on the main thread rather than inside the
 * handler. It also checks that SIGPIPE neither quits nor ends this process, while a child started
 * through fork and exec still gets the signal's default action.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>

#include "platform/linux/qt/TerminationSignals.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

TEST(TerminationSignals, EachStopSignalQuitsOnTheMainThreadThroughTheLoop) {
  int quits = 0;
  TerminationSignals signals([&] { ++quits; });
  ASSERT_TRUE(signals.installed());
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(signal);
    const int before = quits;
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_EQ(quits, before) << "nothing runs inside the signal handler";
    EXPECT_TRUE(testing::processEventsUntil([&] { return quits == before + 1; }));
  }
}

// A broken pipe neither ends the process nor quits it; a program started
// afterwards still dies of one, as programs in a pipeline expect.
TEST(TerminationSignals, ABrokenPipeIsHarmlessHereAndOrdinaryInAProgramWeStart) {
  int quits = 0;
  TerminationSignals signals([&] { ++quits; });
  ASSERT_TRUE(signals.installed());
  ASSERT_EQ(std::raise(SIGPIPE), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(quits, 0);

  // Handlers are reset to the default across exec, but an ignored signal stays ignored, so a shell
  // that exits 0 here would show SIGPIPE ignored instead of caught.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
}

}  // namespace
}  // namespace tavelin::app
