// What bench/sway.sh reads from a headless sway, finer than screenshots.
//
//   tavelin_sway_probe pixels X Y WIDTH HEIGHT [TIMEOUT-MS]
//     Copies that part of the first output as sway shows it (wlroots'
//     screen-copy protocol, each copy waiting for the output to change).
//     Once that part has held still for a moment it prints "ready" and waits
//     for sway's next binding event and the first frame whose pixels differ
//     from the ones before. Prints the microseconds from the binding event
//     to that frame, by the time sway gave the frame (when it committed it
//     to the output) and by the time the copy arrived here, then how many
//     copies were read. The frame may come before the event: sway writes
//     events on a later turn of its loop.
//
//   tavelin_sway_probe relay SOCKET-PATH
//     Listens on SOCKET-PATH and passes every connection through to
//     $SWAYSOCK unchanged, printing as they pass the binding events sway
//     sends and the commands a client runs with sway's replies to them:
//       binding MICROSECONDS COMMAND
//       command MICROSECONDS COMMANDS
//       reply MICROSECONDS REPLY
//     and of every other request its type, and of its answer the size:
//       request MICROSECONDS TYPE
//       answer MICROSECONDS TYPE BYTES
//     A client started with SWAYSOCK=SOCKET-PATH is timed from outside at
//     the cost of one more hop (a few microseconds) per message.
//
// Times are CLOCK_MONOTONIC, which is also the clock of wlroots' frame times.

#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/sway/IpcFrames.hpp"
#include "screencopy-client-protocol.h"

using tavelin::app::IpcFrames;
using tavelin::app::IpcMessage;

namespace {

constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;
constexpr std::uint32_t kBindingEvent = 0x80000005u;
// How long the screen holds still before the probe is ready, in microseconds.
constexpr std::int64_t kStillFor = 150000;

std::int64_t microsecondsOf(const timespec& t) { return std::int64_t{t.tv_sec} * 1000000 + t.tv_nsec / 1000; }

std::int64_t now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return microsecondsOf(t);
}

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "tavelin_sway_probe: %s\n", why.c_str());
  std::exit(1);
}

int connectUnix(const char* path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (!path || std::strlen(path) >= sizeof address.sun_path) die("no usable socket path");
  std::strcpy(address.sun_path, path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    die(std::string("cannot connect to ") + path + ": " + std::strerror(errno));
  }
  return fd;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// Reads what is there into `frames`; false at the end of the stream.
bool readInto(int fd, IpcFrames& frames, std::string* raw = nullptr) {
  char buffer[65536];
  const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) return false;
  frames.append({buffer, static_cast<std::size_t>(got)});
  if (raw) raw->assign(buffer, static_cast<std::size_t>(got));
  return true;
}

// The "command" string of a binding event, crudely: the probe needs no JSON
// reader for one field of sway's own making.
std::string bindingCommand(const std::string& payload) {
  const std::string key = "\"command\": \"";
  const auto at = payload.find(key);
  if (at == std::string::npos) return "?";
  const auto end = payload.find('"', at + key.size());
  return payload.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// --- pixels -------------------------------------------------------------------

struct Capture {
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* manager = nullptr;
  std::uint32_t managerVersion = 0;
  int x = 0, y = 0, width = 0, height = 0;

  // The frame in flight.
  zwlr_screencopy_frame_v1* frame = nullptr;
  std::uint32_t format = 0, bufferWidth = 0, bufferHeight = 0, stride = 0;
  bool told = false;  // the buffer's description is complete
  bool done = false;
  bool failed = false;
  std::int64_t shownAt = 0;  // the frame's time, as sway gives it
  std::int64_t readAt = 0;   // when the copy arrived here

  // Two buffers: the pixels before, and the latest.
  wl_buffer* buffers[2] = {nullptr, nullptr};
  unsigned char* pixels[2] = {nullptr, nullptr};
  std::size_t bytes = 0;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto& capture = *static_cast<Capture*>(data);
  const std::string_view kind = interface;
  if (kind == wl_shm_interface.name) {
    capture.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (kind == wl_output_interface.name && !capture.output) {
    capture.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
  } else if (kind == zwlr_screencopy_manager_v1_interface.name) {
    capture.managerVersion = std::min<std::uint32_t>(version, 3);
    capture.manager = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, capture.managerVersion));
  }
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

void onBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width, std::uint32_t height,
              std::uint32_t stride) {
  auto& capture = *static_cast<Capture*>(data);
  capture.format = format, capture.bufferWidth = width, capture.bufferHeight = height, capture.stride = stride;
  // Before version 3 nothing more is told.
  if (capture.managerVersion < 3) capture.told = true;
}
void onFlags(void*, zwlr_screencopy_frame_v1*, std::uint32_t) {}
void onReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t secondsHigh, std::uint32_t secondsLow,
             std::uint32_t nanoseconds) {
  auto& capture = *static_cast<Capture*>(data);
  capture.readAt = now();
  const timespec shown{static_cast<time_t>((std::uint64_t{secondsHigh} << 32) | secondsLow), static_cast<long>(nanoseconds)};
  capture.shownAt = microsecondsOf(shown);
  capture.done = true;
}
void onFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<Capture*>(data)->failed = true; }
void onDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onBufferDone(void* data, zwlr_screencopy_frame_v1*) { static_cast<Capture*>(data)->told = true; }
const zwlr_screencopy_frame_v1_listener frameListener{onBuffer, onFlags,  onReady,     onFailed,
                                                      onDamage, onDmabuf, onBufferDone};

void makeBuffers(Capture& capture) {
  capture.bytes = std::size_t{capture.stride} * capture.bufferHeight;
  const int fd = memfd_create("tavelin-sway-probe", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(capture.bytes * 2)) != 0) die("no shared memory");
  void* memory = mmap(nullptr, capture.bytes * 2, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) die("cannot map shared memory");
  wl_shm_pool* pool = wl_shm_create_pool(capture.shm, fd, static_cast<std::int32_t>(capture.bytes * 2));
  for (int i = 0; i < 2; ++i) {
    capture.pixels[i] = static_cast<unsigned char*>(memory) + capture.bytes * static_cast<std::size_t>(i);
    capture.buffers[i] = wl_shm_pool_create_buffer(
        pool, static_cast<std::int32_t>(capture.bytes * static_cast<std::size_t>(i)),
        static_cast<std::int32_t>(capture.bufferWidth), static_cast<std::int32_t>(capture.bufferHeight),
        static_cast<std::int32_t>(capture.stride), capture.format);
  }
  wl_shm_pool_destroy(pool);
  ::close(fd);
}

// Asks for the next frame into buffer `slot`; with `changed`, only once the
// output has changed since the last copy.
void request(wl_display* display, Capture& capture, int slot, bool changed) {
  capture.frame = zwlr_screencopy_manager_v1_capture_output_region(capture.manager, 0, capture.output, capture.x,
                                                                   capture.y, capture.width, capture.height);
  capture.told = capture.done = capture.failed = false;
  zwlr_screencopy_frame_v1_add_listener(capture.frame, &frameListener, &capture);
  while (!capture.told && !capture.failed) {
    if (wl_display_dispatch(display) < 0) die("the Wayland connection ended");
  }
  if (capture.failed) die("sway refused to copy the screen");
  if (!capture.buffers[0]) makeBuffers(capture);
  if (changed && capture.managerVersion >= 2) {
    zwlr_screencopy_frame_v1_copy_with_damage(capture.frame, capture.buffers[slot]);
  } else {
    zwlr_screencopy_frame_v1_copy(capture.frame, capture.buffers[slot]);
  }
  wl_display_flush(display);
}

void finish(Capture& capture) {
  zwlr_screencopy_frame_v1_destroy(capture.frame);
  capture.frame = nullptr;
  if (capture.failed) die("a screen copy failed");
}

int pixelsMode(int argc, char** argv) {
  if (argc < 6) die("usage: pixels X Y WIDTH HEIGHT [TIMEOUT-MS]");
  Capture capture;
  capture.x = std::atoi(argv[2]), capture.y = std::atoi(argv[3]);
  capture.width = std::atoi(argv[4]), capture.height = std::atoi(argv[5]);
  const std::int64_t timeout = (argc > 6 ? std::atoll(argv[6]) : 5000) * 1000;

  const int ipc = connectUnix(std::getenv("SWAYSOCK"));
  if (!sendAll(ipc, IpcFrames::encode(kSubscribe, R"(["binding"])"))) die("cannot subscribe");
  IpcFrames frames;

  wl_display* display = wl_display_connect(nullptr);
  if (!display) die("no Wayland display");
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &capture);
  wl_display_roundtrip(display);
  if (!capture.shm || !capture.output || !capture.manager) die("the compositor offers no screen copies");

  // The pixels before, once they have held still for a while: what was
  // just asked of sway (a window hidden, a focus given back) may reach the
  // screen only once the programs concerned have drawn again.
  request(display, capture, 0, false);
  while (!capture.done && !capture.failed) {
    if (wl_display_dispatch(display) < 0) die("the Wayland connection ended");
  }
  finish(capture);
  request(display, capture, 1, true);
  for (std::int64_t still = now(); now() - still < kStillFor;) {
    if (now() - still > timeout) die("the screen never held still");
    wl_display_flush(display);
    pollfd waiting{wl_display_get_fd(display), POLLIN, 0};
    if (::poll(&waiting, 1, 10) > 0 && wl_display_dispatch(display) < 0) die("the Wayland connection ended");
    wl_display_dispatch_pending(display);
    if (!capture.done && !capture.failed) continue;
    finish(capture);
    if (std::memcmp(capture.pixels[0], capture.pixels[1], capture.bytes) != 0) {
      std::memcpy(capture.pixels[0], capture.pixels[1], capture.bytes);
      still = now();
    }
    request(display, capture, 1, true);
  }
  // Bindings until now are none of the measurement's: the subscription's
  // reply and every event after it are read and dropped.
  for (bool replied = false;;) {
    if (auto message = frames.next()) {
      replied = replied || !message->isEvent();
      continue;
    }
    pollfd waiting{ipc, POLLIN, 0};
    if (replied && ::poll(&waiting, 1, 0) <= 0) break;
    if (!readInto(ipc, frames)) die("sway closed the connection");
  }
  std::printf("ready\n");
  std::fflush(stdout);

  const std::int64_t start = now();
  std::optional<std::int64_t> binding;
  std::optional<std::pair<std::int64_t, std::int64_t>> changed;  // shown, read
  int copies = 0;
  while (!binding || !changed) {
    if (now() - start > timeout) die(binding ? "nothing changed after the binding" : "no binding came");
    wl_display_flush(display);
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    pollfd waiting[2] = {{wl_display_get_fd(display), POLLIN, 0}, {ipc, POLLIN, 0}};
    const int ready = ::poll(waiting, 2, 100);
    if (ready > 0 && (waiting[0].revents & POLLIN)) {
      if (wl_display_read_events(display) < 0) die("the Wayland connection ended");
    } else {
      wl_display_cancel_read(display);
    }
    wl_display_dispatch_pending(display);
    if (ready > 0 && (waiting[1].revents & POLLIN)) {
      const std::int64_t at = now();
      if (!readInto(ipc, frames)) die("sway closed the connection");
      while (auto message = frames.next()) {
        if (message->type == kBindingEvent && !binding) binding = at;
      }
    }
    if (capture.frame && (capture.done || capture.failed)) {
      finish(capture);
      ++copies;
      // Sway may put the frame out before it writes the binding event to
      // the probe, which it does on a later turn of its loop: the change is
      // the first after "ready", whichever comes first.
      if (std::memcmp(capture.pixels[0], capture.pixels[1], capture.bytes) != 0) {
        changed = {capture.shownAt, capture.readAt};
      } else {
        request(display, capture, 1, true);
      }
    }
  }
  // A frame time from another clock than ours is no use: the arrival then.
  const bool sameClock = changed->first > *binding - 1000000 && changed->first <= changed->second;
  const std::int64_t shown = sameClock ? changed->first : changed->second;
  std::printf("%lld %lld %d\n", static_cast<long long>(shown - *binding),
              static_cast<long long>(changed->second - *binding), copies);
  return 0;
}

// --- relay --------------------------------------------------------------------

struct Link {
  int client = -1;
  int sway = -1;
  IpcFrames fromClient;
  IpcFrames fromSway;
};

int relayMode(int argc, char** argv) {
  if (argc < 3) die("usage: relay SOCKET-PATH");
  const char* sway = std::getenv("SWAYSOCK");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(argv[2]) >= sizeof address.sun_path) die("the socket path is too long");
  std::strcpy(address.sun_path, argv[2]);
  ::unlink(argv[2]);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0) {
    die(std::string("cannot listen on ") + argv[2] + ": " + std::strerror(errno));
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::vector<Link> links;
  for (;;) {
    std::vector<pollfd> waiting{{listener, POLLIN, 0}};
    for (const Link& link : links) {
      waiting.push_back({link.client, POLLIN, 0});
      waiting.push_back({link.sway, POLLIN, 0});
    }
    if (::poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR) die("poll failed");
    const std::int64_t at = now();
    if (waiting[0].revents & POLLIN) {
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) links.push_back({client, connectUnix(sway), {}, {}});
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
      Link& link = links[i];
      bool open = true;
      std::string raw;
      if (waiting[1 + 2 * i].revents & (POLLIN | POLLHUP)) {
        open = readInto(link.client, link.fromClient, &raw) && sendAll(link.sway, raw);
        while (auto message = link.fromClient.next()) {
          if (message->type == kRunCommand) {
            std::printf("command %lld %s\n", static_cast<long long>(at), oneLine(message->payload).c_str());
          } else {
            std::printf("request %lld %u\n", static_cast<long long>(at), message->type);
          }
        }
      }
      if (open && (waiting[2 + 2 * i].revents & (POLLIN | POLLHUP))) {
        open = readInto(link.sway, link.fromSway, &raw) && sendAll(link.client, raw);
        while (auto message = link.fromSway.next()) {
          if (message->type == kRunCommand) {
            std::printf("reply %lld %s\n", static_cast<long long>(at), oneLine(message->payload).c_str());
          } else if (!message->isEvent()) {
            std::printf("answer %lld %u %zu\n", static_cast<long long>(at), message->type, message->payload.size());
          }
          if (message->type == kBindingEvent) {
            std::printf("binding %lld %s\n", static_cast<long long>(at), bindingCommand(message->payload).c_str());
          }
        }
      }
      std::fflush(stdout);
      if (!open) {
        ::close(link.client);
        ::close(link.sway);
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
        break;  // the poll list no longer matches: poll again
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "pixels") return pixelsMode(argc, argv);
  if (mode == "relay") return relayMode(argc, argv);
  die("usage: tavelin_sway_probe pixels X Y WIDTH HEIGHT [TIMEOUT-MS] | relay SOCKET-PATH");
}
