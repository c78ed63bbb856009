#include "platform/linux/sway/SwayRunningApplication.hpp"

#include "platform/linux/x11/X11RunningApplication.hpp"

namespace tavelin::app {

SwayRunningApplication::SwayRunningApplication(SwaySession& session, int pid, bool self, Identity identity)
    : session_(session), pid_(pid), self_(self), startTime_(processStartTime(pid)), identity_(std::move(identity)) {}

bool SwayRunningApplication::isTerminated() const {
  if (self_) return false;
  // The same id given to a later process is not this one.
  const auto now = processStartTime(pid_);
  return !now || (startTime_ && *now != *startTime_);
}

bool SwayRunningApplication::activate() {
  // This process's windows come forward by themselves when shown (sway
  // focuses a window as it maps); focusing one by id could bring the typing
  // window out of its hiding place.
  if (self_) return false;
  // A window still open takes the focus for certain, so nothing waits for
  // sway to say so: a window action usually follows, and queues behind.
  if (window_) {
    session_.post("[con_id=" + std::to_string(*window_) + "] focus");
    return true;
  }
  return session_.command("[pid=" + std::to_string(pid_) + "] focus").has_value();
}

}  // namespace tavelin::app
