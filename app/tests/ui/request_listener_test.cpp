#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/linux/qt/RequestListener.hpp"
#include "temp_dir.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

using std::chrono::milliseconds;

class RequestListenerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const int fd : clients) ::close(fd);
  }

  // A client that connects without waiting: connected, or queued, or -1
  // when the kernel's queue is full.
  int connectClient() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const auto address = RequestListener::addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
      ::close(fd);
      return -1;
    }
    clients.push_back(fd);
    return fd;
  }

  // Whether the listener has hung up on `fd`.
  static bool droppedBy(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
  }

  tavelin::testing::TempDir dir;
  QByteArray path = QByteArray::fromStdString((dir / "s.socket").string());
  std::vector<int> clients;
  int asked = 0;
  RequestListener::Answer echo = [this](std::string_view line) -> std::optional<std::string> {
    ++asked;
    if (line == "ping\n") return std::string("pong\n");
    return std::nullopt;
  };
};

// Connections beyond the limit wait in the kernel's queue, unaccepted; one
// that asks nothing is dropped after the idle time, and the next is taken.
TEST_F(RequestListenerTest, AFewConnectionsAtATimeAndIdleOnesAreDropped) {
  RequestListener listener(echo, {.connections = 2, .idle = milliseconds(300)});
  ASSERT_FALSE(listener.listen(path));
  std::vector<int> queued;
  for (int i = 0; i < 5; ++i) queued.push_back(connectClient());
  ASSERT_NE(queued[4], -1);
  EXPECT_TRUE(testing::processEventsUntil([&] { return listener.connectionCount() == 2; }));
  EXPECT_FALSE(listener.accepting()) << "full: the rest wait unaccepted";

  EXPECT_TRUE(testing::processEventsUntil([&] { return droppedBy(queued[0]) && droppedBy(queued[1]); }));
  // The next two were taken in their place; one of them asks and is answered.
  ASSERT_EQ(::send(queued[2], "ping\n", 5, MSG_NOSIGNAL), 5);
  char answer[8] = {};
  EXPECT_TRUE(testing::processEventsUntil([&] { return ::recv(queued[2], answer, 5, MSG_DONTWAIT) == 5; }));
  EXPECT_EQ(std::string(answer), "pong\n");
  EXPECT_EQ(asked, 1);
}

// Out of file descriptors, a waiting connection cannot be taken: the
// listener stops asking for a while instead of being woken for it again
// and again, and takes it once descriptors are to be had.
TEST_F(RequestListenerTest, OutOfDescriptorsItPausesAndTakesTheConnectionLater) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens a pipe to check an object it has not met
  // before, and reports a false fault when no descriptor is left for it.
  GTEST_SKIP() << "needs free descriptors under the sanitizers";
#endif
  RequestListener listener(echo, {.connections = 4, .outOfDescriptors = milliseconds(50)});
  ASSERT_FALSE(listener.listen(path));
  const int client = connectClient();
  ASSERT_NE(client, -1);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int next = ::dup(0);  // the lowest free descriptor
  ::close(next);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(next);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  const bool paused = testing::processEventsUntil([&] { return !listener.accepting(); }, milliseconds(2000));
  const std::size_t takenMeanwhile = listener.connectionCount();
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

  EXPECT_TRUE(paused);
  EXPECT_EQ(takenMeanwhile, 0u);
  EXPECT_TRUE(testing::processEventsUntil([&] { return listener.connectionCount() == 1; }));
  EXPECT_TRUE(listener.accepting());
}

}  // namespace
}  // namespace tavelin::app
