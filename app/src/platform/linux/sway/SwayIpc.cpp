/*
 * Keeps one Unix socket to sway. readAvailable drains it without blocking and splits what arrives
 * into frames, queuing events for deliverEvents and replies for requests. A request writes its
 * frames and then polls until each reply has come or the deadline passes. Events found during a
 * request are handed out later from the event loop, and the delivering_ flag keeps a handler's own
 * requests from delivering events out of order. Posted commands are counted in unanswered_, so
 * their replies, which arrive before any awaited one, are dropped. A failed read or write closes
 * the descriptor, after which every request fails with a sentence.
 */
#include "platform/linux/sway/SwayIpc.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <QJsonArray>
#include <QJsonObject>

#include "platform/linux/sway/SwayJson.hpp"

namespace tavelin::app {

std::expected<std::unique_ptr<SwayIpc>, std::string> SwayIpc::connect(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must keep a terminating zero, so a path as long as the field is refused; the zeroed
  // address supplies the terminator.
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
    return std::unexpected("The sway socket path \"" + socketPath + "\" is not usable.");
  }
  std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::unexpected(std::string("No socket for sway: ") + std::strerror(errno) + ".");
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    return std::unexpected("Sway does not answer on " + socketPath + ": " + reason + ".");
  }
  return std::unique_ptr<SwayIpc>(new SwayIpc(fd));
}

SwayIpc::SwayIpc(int fd) : fd_(fd) {
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
    // Events already read before the connection ended are still delivered.
    if (!readAvailable()) close();
    deliverEvents();
  });
}

SwayIpc::~SwayIpc() { close(); }

void SwayIpc::close() {
  if (notifier_) notifier_->setEnabled(false);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SwayIpc::readAvailable() {
  char buffer[65536];
  for (;;) {
    // Drains everything pending; a return of 0 from recv means sway closed its end.
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      frames_.append(std::string_view(buffer, static_cast<std::size_t>(got)));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return false;  // the end of the stream, or an error
  }
  while (auto message = frames_.next()) {
    if (message->isEvent()) {
      events_.push_back(std::move(*message));
    } else if (unanswered_ > 0) {
      // A non-event message that arrives while posted commands are unanswered belongs to the
      // oldest of them, since any awaited request was written after them.
      --unanswered_;  // a posted command's
    } else {
      replies_.push_back(std::move(*message));
    }
  }
  // The connection also counts as ended once the framing reports itself broken.
  return !frames_.broken();
}

void SwayIpc::deliverEvents() {
  // A handler may send requests, which read more events: those wait their turn.
  if (delivering_) return;
  delivering_ = true;
  while (!events_.empty()) {
    IpcMessage event = std::move(events_.front());
    events_.pop_front();
    if (handler_) handler_(event);
  }
  delivering_ = false;
}

SwayIpc::Reply SwayIpc::request(std::uint32_t type, std::string_view payload, int timeoutMs) {
  const std::pair<std::uint32_t, std::string_view> one[] = {{type, payload}};
  return std::move(requests(one, timeoutMs).front());
}

std::vector<SwayIpc::Reply> SwayIpc::requests(std::span<const std::pair<std::uint32_t, std::string_view>> sent,
                                              int timeoutMs) {
  std::vector<Reply> replies;
  // Events read on the way are delivered from the loop, not from inside the
  // caller's request.
  const auto deliverLater = [this] {
    if (!events_.empty()) QMetaObject::invokeMethod(notifier_.get(), [this] { deliverEvents(); }, Qt::QueuedConnection);
  };
  // Every request not yet answered gets the same sentence, so the result has one entry per request
  // sent.
  const auto failAll = [&](const std::string& sentence) {
    while (replies.size() < sent.size()) replies.push_back(std::unexpected(sentence));
    deliverLater();
    return std::move(replies);
  };
  if (fd_ < 0) return failAll("The connection to sway has ended.");
  std::string frames;
  for (const auto& [type, payload] : sent) frames += IpcFrames::encode(type, payload);
  if (const auto failed = write(frames)) return failAll(*failed);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (replies.size() < sent.size()) {
    if (!replies_.empty()) {
      IpcMessage reply = std::move(replies_.front());
      replies_.pop_front();
      // Replies come in the order the requests were sent; one whose type does not match fails only
      // its own slot, and the rest are still read.
      if (reply.type != sent[replies.size()].first) {
        replies.push_back(std::unexpected(std::string("Sway answered another request.")));
      } else {
        replies.push_back(std::move(reply.payload));
      }
      continue;
    }
    // One deadline covers all the requests: for example, 2000 ms for three replies, not 2000 ms
    // for each.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return failAll("Sway did not answer in time.");
    pollfd waiting{fd_, POLLIN, 0};
    // EINTR or a zero return just loops back, and the deadline check then decides.
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return failAll(std::string("Could not wait for sway: ") + std::strerror(errno) + ".");
    if (ready > 0 && !readAvailable()) {
      close();
      return failAll("The connection to sway has ended.");
    }
  }
  deliverLater();
  return replies;
}

std::expected<void, std::string> commandOutcome(std::string_view replyJson) {
  const auto document = swayJson(replyJson);
  if (!document || !document->isArray()) return std::unexpected(std::string("Sway's reply is not a command result."));
  // Entries that are not objects are skipped; the first entry without success set to true decides
  // the outcome, with its error string or a generic sentence.
  for (const QJsonValue entry : document->array()) {
    if (!entry.isObject()) continue;
    const QJsonObject result = entry.toObject();
    if (result.value(QLatin1StringView("success")).toBool(false)) continue;
    if (const QJsonValue error = result.value(QLatin1StringView("error")); error.isString()) {
      return std::unexpected(error.toString().toStdString());
    }
    return std::unexpected(std::string("Sway refused the command."));
  }
  return {};
}

std::expected<void, std::string> SwayIpc::command(std::string_view commands) {
  const auto reply = request(runCommand, commands);
  if (!reply) return std::unexpected(reply.error());
  return commandOutcome(*reply);
}

void SwayIpc::post(std::string_view commands) {
  if (fd_ < 0) return;
  // write gives nothing on success, so only a fully written command adds a reply to drop.
  if (!write(IpcFrames::encode(runCommand, commands))) ++unanswered_;
}

std::optional<std::string> SwayIpc::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    // A send that writes zero bytes also counts as a failure, so the loop cannot spin.
    if (wrote <= 0) {
      const std::string reason = std::strerror(errno);
      close();
      return "Could not write to sway: " + reason + ".";
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return std::nullopt;
}

std::expected<void, std::string> SwayIpc::subscribe(const std::string& eventsJson, EventHandler handler) {
  const auto reply = request(subscribeRequest, eventsJson);
  if (!reply) return std::unexpected(reply.error());
  const auto document = swayJson(*reply);
  // Any reply that is not JSON with success set to true is a refusal, and the earlier handler
  // stays.
  if (!document || !document->object().value(QLatin1StringView("success")).toBool(false)) {
    return std::unexpected("Sway refused the subscription to " + eventsJson + ".");
  }
  handler_ = std::move(handler);
  return {};
}

}  // namespace tavelin::app
