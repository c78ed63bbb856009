/*
 * Starts a sway session and exposes its parts. The session object exists before connecting, so the
 * connection can be handed its entries_ workspace, and only a successful connection fills sway_.
 * The typing window is staged in sway's scratchpad through callbacks bound to the connection's
 * stage.
 */
#include "startup/SwayDesktopSession.hpp"

#include "controllers/HotkeyController.hpp"
#include "platform/linux/qt/WaylandKeyTranslator.hpp"

namespace tavelin::app {

std::expected<std::unique_ptr<DesktopSession>, std::string> SwayDesktopSession::start(const std::string& socketPath,
                                                                                       MainQueue& main) {
  // Plain new, because the constructor is private.
  std::unique_ptr<SwayDesktopSession> session(new SwayDesktopSession(main));
  auto connected = SwayDesktop::connect(
      socketPath, {HotkeyController::kActivationId, QtTypingWindow::kTitle, session->entries_});
  // On failure the half-built session is discarded and the error text returned.
  if (!connected) return std::unexpected(connected.error());
  session->sway_ = std::move(*connected);
  return session;
}

SwayDesktopSession::~SwayDesktopSession() = default;

std::optional<KeyEvent> SwayDesktopSession::translate(const QKeyEvent& event) {
  return WaylandKeyTranslator::translate(event);
}

// The window waits in the scratchpad and the chord brings it out.
QtTypingWindow::Desktop SwayDesktopSession::typingWindowDesktop() {
  // The lambdas hold a reference to this stage, so the Desktop must not outlive sway_.
  SwayTypingStage& stage = sway_->stage();
  return {.activate = nullptr,
          .compositing = [] { return true; },
          .setBackground = nullptr,
          .stage = QtTypingWindow::Desktop::Stage{
              .ready = [&stage] { return stage.hasKeys(); },
              .stow = [&stage] { stage.stow(); },
              .present = [&stage] { stage.present(); },
              .center = [&stage] { stage.center(); },
              .watchFocusLost = [&stage](std::function<void()> lost) { stage.onFocusLost(std::move(lost)); }}};
}

}  // namespace tavelin::app
