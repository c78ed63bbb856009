#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/qt/SingleInstance.hpp"
#include "temp_dir.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

using Role = SingleInstance::Role;
using std::chrono::milliseconds;

constexpr milliseconds kShortPatience{300};

// A second copy claims from a thread of its own, as a process would: the
// first copy's loop has to run to answer it.
std::optional<Role> claimFromAnotherCopy(const QString& folder, const QString& key) {
  std::atomic<bool> done{false};
  std::optional<Role> role;
  std::thread copy([&] {
    SingleInstance second(folder, key);
    role = second.claim();
    done = true;
  });
  testing::processEventsUntil([&] { return done.load(); }, std::chrono::seconds(10));
  copy.join();
  return role;
}

// Binds a Unix socket at `path` and never listens: what a copy that died
// leaves behind, or one that has the lock but is not answering yet.
// Takes the path as bytes: it runs in a forked child, which must not allocate.
int bindDeadSocket(const QByteArray& native) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  tavelin::testing::TempDir dir;
  QString folder = QString::fromStdString((dir / "guard").string());
  QString key = QStringLiteral(":7");
};

TEST_F(SingleInstanceTest, ASecondCopyHandsOverToTheFirstWhichReopens) {
  SingleInstance first(folder, key);
  int reopened = 0;
  first.onRequest([&](CopyRequest) { ++reopened; });
  ASSERT_EQ(first.claim(), Role::primary);
  EXPECT_FALSE(first.problem()) << *first.problem();

  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);
  EXPECT_EQ(reopened, 2);
  // Another display is another copy's.
  EXPECT_EQ(claimFromAnotherCopy(folder, QStringLiteral(":8")), Role::primary);

  // Once the first has gone, the next copy is the first, and nothing of the
  // old one is left.
  first.release();
  EXPECT_FALSE(QFile::exists(first.lockPath()));
  EXPECT_FALSE(QFile::exists(first.socketPath()));
  SingleInstance next(folder, key);
  EXPECT_EQ(next.claim(), Role::primary);
}

// Only the reopen line is a request: another line is passed over, and a
// line that never ends is cut off; the copy goes on answering the next.
TEST_F(SingleInstanceTest, OtherLinesArePassedOverAndANeverEndingOneIsCutOff) {
  SingleInstance first(folder, key);
  int reopened = 0;
  first.onRequest([&](CopyRequest) { ++reopened; });
  ASSERT_EQ(first.claim(), Role::primary);

  std::atomic<bool> done{false};
  std::optional<ssize_t> last;
  std::thread stranger([&, path = first.socketPath().toLocal8Bit()] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      const std::string junk = "hello\n" + std::string(300, 'x');
      [[maybe_unused]] const ssize_t wrote = ::send(fd, junk.data(), junk.size(), MSG_NOSIGNAL);
      char byte = 0;
      last = ::recv(fd, &byte, 1, 0);  // the end of the connection, with no answer
    }
    ::close(fd);
    done = true;
  });
  testing::processEventsUntil([&] { return done.load(); }, std::chrono::seconds(10));
  stranger.join();
  EXPECT_EQ(last, 0);
  EXPECT_EQ(reopened, 0);

  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);
  EXPECT_EQ(reopened, 1);
}

// `tavelin --show` and `--settings`: the running copy gets the request it was
// sent; with none running nothing starts and nothing is left behind; a copy
// that holds the lock but does not answer is reported as such.
TEST_F(SingleInstanceTest, AskingReachesTheRunningCopyAndNeverBecomesIt) {
  {
    SingleInstance asker(folder, key);
    EXPECT_EQ(asker.ask(CopyRequest::showTypingWindow, kShortPatience), SingleInstance::Reach::none);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString((dir / "guard" / ":7.lock").string())));

  SingleInstance first(folder, key);
  std::vector<CopyRequest> received;
  first.onRequest([&](CopyRequest request) { received.push_back(request); });
  ASSERT_EQ(first.claim(), Role::primary);
  for (const CopyRequest request : {CopyRequest::showTypingWindow, CopyRequest::showSettings, CopyRequest::reopen}) {
    std::atomic<bool> done{false};
    std::optional<SingleInstance::Reach> reach;
    std::thread copy([&] {
      SingleInstance asker(folder, key);
      reach = asker.ask(request);
      done = true;
    });
    testing::processEventsUntil([&] { return done.load(); }, std::chrono::seconds(10));
    copy.join();
    EXPECT_EQ(reach, SingleInstance::Reach::answered);
  }
  EXPECT_EQ(received, (std::vector<CopyRequest>{CopyRequest::showTypingWindow, CopyRequest::showSettings,
                                                CopyRequest::reopen}));

  // This loop does not run while it is asked: the first cannot answer.
  SingleInstance asker(folder, key);
  EXPECT_EQ(asker.ask(CopyRequest::showTypingWindow, kShortPatience), SingleInstance::Reach::unanswered);
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary) << "asking took nothing from the running copy";
}

// The copy that holds the lock is alive however long it takes to answer: a
// frozen copy keeps its place and its chord, the newcomer leaves.
TEST_F(SingleInstanceTest, ALiveCopyThatDoesNotAnswerIsNeverTakenOver) {
  SingleInstance first(folder, key);
  ASSERT_EQ(first.claim(), Role::primary);
  // This loop does not run while the second claims: the first cannot answer.
  SingleInstance second(folder, key);
  EXPECT_EQ(second.claim(kShortPatience), Role::unanswered);
  EXPECT_EQ(second.holder(), static_cast<long>(::getpid()));
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary) << "the first is still the one";
}

// Another process holds the lock with a socket that never answers, then is
// killed: while it lives it is left alone, once dead it is replaced at once,
// its leftovers (lock file, socket) and all.
TEST_F(SingleInstanceTest, AnotherProcessIsLeftAloneWhileItLivesAndReplacedWhenItDies) {
  SingleInstance probe(folder, key);  // only for the paths and the folder
  ASSERT_EQ(::mkdir(folder.toLocal8Bit().constData(), 0700), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const QByteArray lockPath = probe.lockPath().toLocal8Bit();
  const QByteArray socketPath = probe.socketPath().toLocal8Bit();
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || bindDeadSocket(socketPath) < 0) ::_exit(1);
    [[maybe_unused]] const ssize_t wrote = ::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the holder did not start";
  ::close(ready[0]);

  SingleInstance newcomer(folder, key);
  EXPECT_EQ(newcomer.claim(kShortPatience), Role::unanswered);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(newcomer.claim(kShortPatience), Role::primary);
  EXPECT_FALSE(newcomer.problem()) << *newcomer.problem();
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);
}

// Sets an environment variable (unsets it for nullptr) for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

QString lockPathFor(const char* display, const char* waylandDisplay) {
  const ScopedVariable x("DISPLAY", display);
  const ScopedVariable wayland("WAYLAND_DISPLAY", waylandDisplay);
  return SingleInstance(QStringLiteral("/run/user/1/tavelin"), SingleInstance::displayKey()).lockPath();
}

// Within the runtime folder the guard is found by the display alone: a
// screen number names no other display.
TEST(SingleInstanceLocation, DependsOnTheDisplayNotOnItsScreen) {
  const QString first = lockPathFor(":5", nullptr);
  EXPECT_EQ(lockPathFor(":5.0", nullptr), first);
  EXPECT_EQ(lockPathFor(":5", ""), first);
  EXPECT_NE(lockPathFor(":6", nullptr), first);
  EXPECT_EQ(first, QStringLiteral("/run/user/1/tavelin/:5.lock"));
}

// Two Wayland sessions of one user share the runtime folder, and each may run
// an XWayland on the same X display number: the Wayland display tells them
// apart, and no Wayland key is ever an X display's.
TEST(SingleInstanceLocation, UnderWaylandDependsOnTheWaylandDisplay) {
  const QString first = lockPathFor(":0", "wayland-1");
  EXPECT_EQ(first, QStringLiteral("/run/user/1/tavelin/wayland-1.lock"));
  EXPECT_EQ(lockPathFor(":1", "wayland-1"), first);
  EXPECT_EQ(lockPathFor(nullptr, "wayland-1"), first);
  EXPECT_NE(lockPathFor(":0", "wayland-2"), first);
  EXPECT_NE(lockPathFor(":0", nullptr), first);
  EXPECT_EQ(lockPathFor(":0", "/run/user/1/wayland-9"), QStringLiteral("/run/user/1/tavelin/_run_user_1_wayland-9.lock"));
  EXPECT_NE(lockPathFor(nullptr, "host:3"), lockPathFor("host:3", nullptr));
}

TEST_F(SingleInstanceTest, AFolderOfSomeoneElsesIsNotTrusted) {
  // A file where the folder should be stands for anything that is not a
  // private folder of this user's.
  ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
  SingleInstance copy(folder, key);
  EXPECT_EQ(copy.claim(kShortPatience), Role::alone);
  ASSERT_TRUE(copy.problem());
  EXPECT_NE(copy.problem()->find("is not a folder"), std::string::npos) << *copy.problem();
}

// A folder cleaner removes the lock file, then the socket, under the running
// copy: a second start still hands over to it, and the running copy takes
// both back and says so.
TEST_F(SingleInstanceTest, FilesRemovedUnderTheRunningCopyAreNoWayInForASecond) {
  SingleInstance first(folder, key);
  int reopened = 0;
  std::vector<std::string> warnings;
  first.onRequest([&](CopyRequest) { ++reopened; });
  first.onWarning([&](const std::string& sentence) { warnings.push_back(sentence); });
  ASSERT_EQ(first.claim(), Role::primary);

  ASSERT_EQ(::unlink(first.lockPath().toLocal8Bit().constData()), 0);
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);
  EXPECT_EQ(reopened, 1);
  EXPECT_FALSE(QFile::exists(first.lockPath())) << "the second copy's passing lock is gone with it";

  first.recheck();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("was removed; took it again"), std::string::npos) << warnings[0];
  EXPECT_TRUE(QFile::exists(first.lockPath()));

  ASSERT_EQ(::unlink(first.socketPath().toLocal8Bit().constData()), 0);
  first.recheck();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("was removed; listening there again"), std::string::npos) << warnings[1];
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);
  EXPECT_EQ(reopened, 2);

  first.recheck();
  EXPECT_EQ(warnings.size(), 2u) << "nothing to say while all is in place";

  // The whole folder goes: made again, with the lock and the socket.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  first.recheck();
  EXPECT_EQ(warnings.size(), 4u);
  EXPECT_EQ(claimFromAnotherCopy(folder, key), Role::secondary);

  // Someone else locks a new file in its place: said once, however long it
  // lasts.
  ASSERT_EQ(::unlink(first.lockPath().toLocal8Bit().constData()), 0);
  const int rival = ::open(first.lockPath().toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(rival, LOCK_EX | LOCK_NB), 0);
  first.recheck();
  first.recheck();
  ::close(rival);
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_NE(warnings[4].find("Another copy holds the lock file"), std::string::npos) << warnings[4];
}

}  // namespace
}  // namespace tavelin::app
