/*
 * Registers an exit hook once per process and points it at the latest DisplayLoss; at exit it runs
 * that watcher's check, which reports a broken connection once.
 */
#include "platform/linux/qt/DisplayLoss.hpp"

#include <atomic>
#include <cstdlib>

namespace tavelin::app {
namespace {

// Cleared at exit, or by a destructor only while it still points at that instance, so an older
// watcher's destruction never disarms a newer one.
std::atomic<DisplayLoss*> armed{nullptr};

void atExit() {
  if (DisplayLoss* watch = armed.exchange(nullptr)) watch->check();
}

}  // namespace

DisplayLoss::DisplayLoss(xcb_connection_t* connection, std::string displayName, Lost lost)
    : connection_(connection), displayName_(std::move(displayName)), lost_(std::move(lost)) {
  // Static, so the hook is registered at most once however many watchers are built; if
  // registration fails, none is armed.
  static const bool registered = std::atexit(atExit) == 0;
  if (registered) armed = this;
}

DisplayLoss::~DisplayLoss() {
  DisplayLoss* self = this;
  armed.compare_exchange_strong(self, nullptr);
}

bool DisplayLoss::check() {
  if (reported_ || connection_ == nullptr || xcb_connection_has_error(connection_) == 0) return false;
  reported_ = true;
  if (lost_) {
    lost_("Lost the X display \"" + displayName_ +
          "\": the connection to the X server broke (it stopped or closed the connection); Tavelin stops.");
  }
  return true;
}

}  // namespace tavelin::app
