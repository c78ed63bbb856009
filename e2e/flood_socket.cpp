// Someone of the same user holding a great many connections to the running
// copy's socket: opens up to COUNT of them as fast as they are taken, keeps
// every one it gets, and keeps trying again for those refused or hung up on,
// until it is killed. Prints "flooding" with the number connected once it
// has them all or five seconds have passed.

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int connectTo(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool hungUp(int fd) {
  char byte = 0;
  return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOCKET COUNT\n", argv[0]);
    return 2;
  }
  const std::size_t count = std::strtoul(argv[2], nullptr, 10);
  // Room for all of them on our side, whatever the limit of the one flooded.
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
  std::vector<int> held(count, -1);
  // One pass: hung-up connections are let go, and free places are filled
  // until the listener's queue is full. Returns how many are connected.
  const auto pass = [&](bool letGo) {
    std::size_t connected = 0;
    bool queueFull = false;
    for (int& fd : held) {
      if (letGo && fd >= 0 && hungUp(fd)) {
        ::close(fd);
        fd = -1;
      }
      if (fd < 0 && !queueFull) {
        fd = connectTo(address);
        queueFull = fd < 0;
      }
      if (fd >= 0) ++connected;
    }
    return connected;
  };
  // As fast as the listener takes them, for up to five seconds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::size_t connected = 0;
  while ((connected = pass(false)) < count && std::chrono::steady_clock::now() < until) ::usleep(1000);
  std::printf("flooding: %zu of %zu connected\n", connected, count);
  std::fflush(stdout);
  for (;;) {
    ::usleep(200'000);
    pass(true);
  }
}
