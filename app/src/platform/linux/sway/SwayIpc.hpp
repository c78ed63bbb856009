#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/sway/IpcFrames.hpp"

class QSocketNotifier;

namespace tavelin::app {

// One connection to sway's IPC socket. Requests wait for their reply (sway
// answers in a few milliseconds); events are delivered on the main thread
// from Qt's event loop, in the order sent, never inside a request. Errors are
// sentences.
class SwayIpc {
 public:
  enum Type : std::uint32_t {
    runCommand = 0,
    getWorkspaces = 1,
    subscribeRequest = 2,
    getOutputs = 3,
    getTree = 4,
    getVersion = 7,
    getConfig = 9,
  };
  enum Event : std::uint32_t {
    workspaceEvent = 0x80000000u,
    shutdownEvent = 0x80000006u,
    windowEvent = 0x80000003u,
    bindingEvent = 0x80000005u,
  };

  using EventHandler = std::function<void(const IpcMessage&)>;
  using Reply = std::expected<std::string, std::string>;

  static std::expected<std::unique_ptr<SwayIpc>, std::string> connect(const std::string& socketPath);
  ~SwayIpc();
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;

  // Sends one request and waits, at most `timeoutMs`, for its reply's payload.
  Reply request(std::uint32_t type, std::string_view payload = {}, int timeoutMs = 2000);
  // Sends the requests (type, payload) in one write and waits for all their
  // replies, in order: sway answers them in one go, where one request after
  // another waits for each answer, and for whatever sway draws in between.
  std::vector<Reply> requests(std::span<const std::pair<std::uint32_t, std::string_view>> sent,
                              int timeoutMs = 2000);
  // Runs sway commands; the sentence of the first that failed, if any.
  std::expected<void, std::string> command(std::string_view commands);
  // Sends sway commands without waiting: whatever is asked next queues
  // behind them, and their reply is dropped when it comes.
  void post(std::string_view commands);
  // Subscribes to events by name ("window", "binding", …) and hands them to
  // `handler` from then on.
  std::expected<void, std::string> subscribe(const std::string& eventsJson, EventHandler handler);

  bool connected() const { return fd_ >= 0; }

 private:
  explicit SwayIpc(int fd);
  // Reads what has arrived, without waiting; false when the connection ended.
  bool readAvailable();
  // Writes all of `bytes`; the sentence that says why not, having closed.
  std::optional<std::string> write(std::string_view bytes);
  void deliverEvents();
  void close();

  int fd_ = -1;
  IpcFrames frames_;
  std::deque<IpcMessage> events_;
  std::deque<IpcMessage> replies_;
  EventHandler handler_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool delivering_ = false;
  // Replies still to come for posted commands. Requests wait for their
  // replies, so these come before any other.
  std::size_t unanswered_ = 0;
};

// The "error" of a command reply's first failed command, or nothing when all
// succeeded; a reply that is not JSON is an error of its own.
std::expected<void, std::string> commandOutcome(std::string_view replyJson);

}  // namespace tavelin::app
