#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "controllers/ScriptRunner.hpp"
#include "platform/linux/foreign/NoAppleScriptEngine.hpp"
#include "platform/linux/posix/PosixProcesses.hpp"
#include "platform/linux/qt/QtMainQueue.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

using testing::processEventsUntil;

bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

TEST(QtMainQueue, PostsRunLaterOnTheMainThreadInOrderFromAnyThread) {
  QtMainQueue queue;
  std::vector<int> order;
  std::atomic<int> offMain{0};
  queue.post([&] {
    if (!onMainThread()) ++offMain;
    order.push_back(1);
  });
  std::thread other([&] {
    queue.post([&] {
      if (!onMainThread()) ++offMain;
      order.push_back(2);
    });
  });
  other.join();
  EXPECT_TRUE(order.empty()) << "a post never runs inside the call";
  ASSERT_TRUE(processEventsUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(offMain, 0);
}

TEST(QtMainQueue, DelayedCallsRunOnceWhenDueUnlessCancelledOrDropped) {
  QtMainQueue queue;
  std::vector<std::string> ran;
  QElapsedTimer clock;
  clock.start();
  qint64 dueAt = -1;

  auto kept = queue.after(0.05, [&] {
    EXPECT_TRUE(onMainThread());
    dueAt = clock.elapsed();
    ran.push_back("kept");
  });
  auto cancelled = queue.after(0.02, [&] { ran.push_back("cancelled"); });
  cancelled->cancel();
  queue.after(0.02, [&] { ran.push_back("dropped"); });  // the handle goes at once
  // Due after the others: once it has run, they all had their chance.
  auto last = queue.after(0.1, [&] { ran.push_back("last"); });

  ASSERT_TRUE(processEventsUntil([&] { return ran.size() >= 2; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"kept", "last"}));
  EXPECT_GE(dueAt, 50);
}

TEST(QtMainQueue, ATaskMayDropItsOwnDelayedCall) {
  // As a pending reset does when it resets the session that holds it.
  QtMainQueue queue;
  std::unique_ptr<DelayedCall> call;
  int runs = 0;
  call = queue.after(0, [&] {
    ++runs;
    call.reset();
    // And schedule afresh from inside, as a new miss would.
    call = queue.after(0, [&] { ++runs; });
  });
  ASSERT_TRUE(processEventsUntil([&] { return runs == 2; }));
  call.reset();
}

TEST(QtMainQueue, BackgroundWorkRunsOffTheMainThreadAndPostsItsResultBack) {
  QtMainQueue queue;
  std::atomic<bool> workOnMain{true};
  bool resultOnMain = false;
  bool done = false;
  queue.background([&] {
    workOnMain = onMainThread();
    queue.post([&] {
      resultOnMain = onMainThread();
      done = true;
    });
  });
  ASSERT_TRUE(processEventsUntil([&] { return done; }));
  EXPECT_FALSE(workOnMain);
  EXPECT_TRUE(resultOnMain);
}

// Commands are child processes waited for off the main thread. However many
// run, the next one starts at once; and one whose shell has ended reports
// although a child it left in the background still holds its output open.
TEST(QtMainQueue, CommandsNeverWaitForEachOther) {
  // Orphans come to this process, so the test can reap what it kills.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  char pattern[] = "/tmp/tavelin-commands-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;

  QtMainQueue queue;
  PosixProcesses processes;
  NoAppleScriptEngine appleScript;
  ScriptRunner runner(queue, processes, appleScript, [](const std::string& name) -> std::optional<std::string> {
    if (name == "SHELL") return "/bin/sh";
    return std::nullopt;
  });

  // More sleepers than a pool of one thread per core has threads.
  const int sleepers = std::max(2, QThread::idealThreadCount());
  std::vector<std::optional<RunOutcome>> slept(static_cast<std::size_t>(sleepers));
  for (int i = 0; i < sleepers; ++i) {
    const std::string pidFile = (folder / ("sleeper-" + std::to_string(i))).string();
    runner.runShell("echo $$ > '" + pidFile + "'; exec sleep 60",
                    [&slept, i](RunOutcome outcome) { slept[static_cast<std::size_t>(i)] = std::move(outcome); });
  }
  std::optional<RunOutcome> third;
  std::optional<RunOutcome> leftBehind;
  runner.runShell("echo third", [&](RunOutcome outcome) { third = std::move(outcome); });
  runner.runShell("sleep 60 & echo $! > '" + (folder / "background").string() + "'; echo left",
                  [&](RunOutcome outcome) { leftBehind = std::move(outcome); });

  // The deadline only ends a failing test; a passing one is done at once.
  const bool reported = processEventsUntil([&] { return third && leftBehind; }, std::chrono::seconds(20));

  // Every process started here ends before the test does: each is killed
  // once its pid is written, and waited for by its run or by this process.
  std::set<pid_t> killed;
  std::vector<pid_t> orphans;
  const auto killStarted = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      pid_t pid = 0;
      std::ifstream(entry.path()) >> pid;
      if (pid <= 0 || !killed.insert(pid).second) continue;
      ::kill(pid, SIGKILL);
      if (entry.path().filename() == "background") orphans.push_back(pid);
    }
  };
  const bool allEnded = processEventsUntil(
      [&] {
        killStarted();
        return third && leftBehind && std::ranges::all_of(slept, [](const auto& o) { return o.has_value(); });
      },
      std::chrono::seconds(30));
  for (const pid_t pid : orphans) EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::filesystem::remove_all(folder);

  EXPECT_TRUE(reported) << "a command waited for others to end";
  ASSERT_TRUE(allEnded);
  EXPECT_EQ(*third, RunOutcome::ran("third"));
  EXPECT_EQ(*leftBehind, RunOutcome::ran("left"));
  for (const auto& outcome : slept) EXPECT_EQ(*outcome, RunOutcome::failed("Exited 137."));
}

}  // namespace
}  // namespace tavelin::app
