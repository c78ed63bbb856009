/*
 * Builds the sway desktop layer over one IPC session. isSession needs both strings to be given and
 * non-empty. connect opens the session or passes its error on unchanged, and the constructor hands
 * that session to each part.
 */
#include "platform/linux/sway/SwayDesktop.hpp"

namespace tavelin::app {

bool SwayDesktop::isSession(const char* waylandDisplay, const char* swaySocket) {
  return waylandDisplay != nullptr && *waylandDisplay != '\0' && swaySocket != nullptr && *swaySocket != '\0';
}

std::expected<std::unique_ptr<SwayDesktop>, std::string> SwayDesktop::connect(const std::string& socketPath,
                                                                              Options options) {
  auto session = SwaySession::connect(socketPath);
  if (!session) return std::unexpected(session.error());
  return std::make_unique<SwayDesktop>(std::move(*session), std::move(options));
}

// Every part keeps a reference to the session moved into session_, and hotkeys_ takes stage_'s
// show command, so stage_ is already built when hotkeys_ reads from it.
SwayDesktop::SwayDesktop(std::unique_ptr<SwaySession> session, Options options)
    : session_(std::move(session)),
      stage_(*session_, options.typingWindowTitle),
      hotkeys_(*session_, options.activationId, stage_.showCommand()),
      workspace_(*session_, options.entries),
      windowControl_(*session_),
      screens_(*session_),
      probe_(*session_) {}

}  // namespace tavelin::app
