/*
 * Wraps one SwayIpc connection. connect subscribes to window, workspace and binding events and
 * seeds the focus from the current tree, after which handle turns each event into calls to the
 * matching observers. Readings of the tree, outputs and workspaces go out as one three-request
 * exchange and stay cached until a zero-interval timer fires, or until any command, request or
 * event clears the cache. Focus is tracked twice: the focused window, and the last focused window
 * owned by another process.
 */
#include "platform/linux/sway/SwaySession.hpp"

#include <unistd.h>

#include <QTimer>

namespace tavelin::app {

std::expected<std::unique_ptr<SwaySession>, std::string> SwaySession::connect(const std::string& socketPath) {
  auto ipc = SwayIpc::connect(socketPath);
  if (!ipc) return std::unexpected(ipc.error());
  std::unique_ptr<SwaySession> session(new SwaySession(std::move(*ipc)));
  SwaySession* self = session.get();
  // The handler holds a raw pointer; the session owns the connection, so the handler cannot
  // outlive the session.
  const auto subscribed = self->ipc_->subscribe(R"(["window","workspace","binding"])",
                                                [self](const IpcMessage& message) { self->handle(message); });
  if (!subscribed) return std::unexpected(subscribed.error());
  // A window the tree marks as focused seeds focused_ and lastOther_ through the same path a focus
  // event takes.
  for (const SwayWindow& window : self->windows()) {
    if (window.focused) self->focusChanged(window);
  }
  return session;
}

SwaySession::SwaySession(std::unique_ptr<SwayIpc> ipc) : ipc_(std::move(ipc)), endOfTurn_(std::make_unique<QTimer>()) {
  endOfTurn_->setSingleShot(true);
  endOfTurn_->setInterval(0);
  QObject::connect(endOfTurn_.get(), &QTimer::timeout, [this] { forgetSnapshot(); });
}

SwaySession::~SwaySession() = default;

const SwaySnapshot& SwaySession::snapshot() {
  if (snapshot_) return *snapshot_;
  const std::pair<std::uint32_t, std::string_view> asked[] = {
      {SwayIpc::getTree, {}}, {SwayIpc::getOutputs, {}}, {SwayIpc::getWorkspaces, {}}};
  const std::vector<SwayIpc::Reply> replies = ipc_->requests(asked);
  SwaySnapshot read;
  // One failed reply makes the reading unanswered, while the parts that did reply are still kept.
  read.answered = replies[0] && replies[1] && replies[2];
  if (replies[0]) read.windows = parseSwayTree(*replies[0]).value_or(std::vector<SwayWindow>{});
  if (replies[1]) read.outputs = parseSwayOutputs(*replies[1]);
  if (replies[2]) read.workspaces = parseSwayWorkspaces(*replies[2]);
  snapshot_ = std::move(read);
  // The timer fires once control returns to the event loop, so the cache serves only the current
  // turn.
  endOfTurn_->start();
  return *snapshot_;
}

std::optional<SwayWindow> SwaySession::window(std::int64_t id) {
  for (const SwayWindow& window : snapshot().windows) {
    if (window.id == id) return window;
  }
  return std::nullopt;
}

std::expected<void, std::string> SwaySession::command(const std::string& commands) {
  forgetSnapshot();
  return ipc_->command(commands);
}

void SwaySession::post(const std::string& commands) {
  forgetSnapshot();
  ipc_->post(commands);
}

std::expected<std::string, std::string> SwaySession::request(std::uint32_t type, std::string_view payload) {
  // A request may be a command or a change of subscription.
  forgetSnapshot();
  return ipc_->request(type, payload);
}

void SwaySession::focusChanged(const SwayWindow& window) {
  focused_ = window;
  // Compared with this process's id, so windows of this process never become lastOther_.
  if (window.pid != ::getpid()) lastOther_ = window;
  // An observer may add observers; those hear the next change.
  const std::size_t count = focusObservers_.size();
  for (std::size_t i = 0; i < count; ++i) focusObservers_[i](window);
}

void SwaySession::handle(const IpcMessage& message) {
  // Something changed since the last reading.
  forgetSnapshot();
  const auto event = parseSwayEvent(message.payload);
  if (!event) return;
  switch (message.type) {
    case SwayIpc::windowEvent:
      if (!event->container) return;
      if (event->change != "close") {
        // Window observers also hear focus changes, before the focus observers do.
        const std::size_t count = windowObservers_.size();
        for (std::size_t i = 0; i < count; ++i) windowObservers_[i](*event->container);
      }
      if (event->change == "focus") {
        focusChanged(*event->container);
      } else if (event->change == "close") {
        // A closed window no longer counts as focused or as the last other window.
        if (focused_ && focused_->id == event->container->id) focused_.reset();
        if (lastOther_ && lastOther_->id == event->container->id) lastOther_.reset();
        const std::size_t count = closeObservers_.size();
        for (std::size_t i = 0; i < count; ++i) closeObservers_[i](event->container->id);
      }
      return;
    case SwayIpc::workspaceEvent:
      if (event->change == "reload") {
        const std::size_t count = reloadObservers_.size();
        for (std::size_t i = 0; i < count; ++i) reloadObservers_[i]();
      }
      return;
    case SwayIpc::bindingEvent:
      if (event->command) {
        const std::size_t count = bindingObservers_.size();
        for (std::size_t i = 0; i < count; ++i) bindingObservers_[i](*event->command);
      }
      return;
    default: return;
  }
}

}  // namespace tavelin::app
