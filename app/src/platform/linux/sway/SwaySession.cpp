#include "platform/linux/sway/SwaySession.hpp"

#include <unistd.h>

namespace tavelin::app {

std::expected<std::unique_ptr<SwaySession>, std::string> SwaySession::connect(const std::string& socketPath) {
  auto ipc = SwayIpc::connect(socketPath);
  if (!ipc) return std::unexpected(ipc.error());
  std::unique_ptr<SwaySession> session(new SwaySession(std::move(*ipc)));
  SwaySession* self = session.get();
  const auto subscribed = self->ipc_->subscribe(R"(["window","workspace","binding"])",
                                                [self](const IpcMessage& message) { self->handle(message); });
  if (!subscribed) return std::unexpected(subscribed.error());
  for (const SwayWindow& window : self->windows()) {
    if (window.focused) self->focusChanged(window);
  }
  return session;
}

SwaySession::SwaySession(std::unique_ptr<SwayIpc> ipc) : ipc_(std::move(ipc)) {}

bool SwaySession::answers() { return ipc_->connected() && ipc_->request(SwayIpc::getVersion).has_value(); }

std::vector<SwayWindow> SwaySession::windows() {
  const auto reply = ipc_->request(SwayIpc::getTree);
  if (!reply) return {};
  return parseSwayTree(*reply).value_or(std::vector<SwayWindow>{});
}

std::optional<SwayWindow> SwaySession::window(std::int64_t id) {
  for (SwayWindow& window : windows()) {
    if (window.id == id) return std::move(window);
  }
  return std::nullopt;
}

std::optional<std::vector<SwayOutput>> SwaySession::outputs() {
  const auto reply = ipc_->request(SwayIpc::getOutputs);
  return reply ? parseSwayOutputs(*reply) : std::nullopt;
}

std::optional<std::vector<SwayWorkspaceArea>> SwaySession::workspaces() {
  const auto reply = ipc_->request(SwayIpc::getWorkspaces);
  return reply ? parseSwayWorkspaces(*reply) : std::nullopt;
}

void SwaySession::focusChanged(const SwayWindow& window) {
  focused_ = window;
  if (window.pid != ::getpid()) lastOther_ = window;
  // An observer may add observers; those hear the next change.
  const std::size_t count = focusObservers_.size();
  for (std::size_t i = 0; i < count; ++i) focusObservers_[i](window);
}

void SwaySession::handle(const IpcMessage& message) {
  const auto event = parseSwayEvent(message.payload);
  if (!event) return;
  switch (message.type) {
    case SwayIpc::windowEvent:
      if (!event->container) return;
      if (event->change != "close") {
        const std::size_t count = windowObservers_.size();
        for (std::size_t i = 0; i < count; ++i) windowObservers_[i](*event->container);
      }
      if (event->change == "focus") {
        focusChanged(*event->container);
      } else if (event->change == "close") {
        if (focused_ && focused_->id == event->container->id) focused_.reset();
        if (lastOther_ && lastOther_->id == event->container->id) lastOther_.reset();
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
