#include "platform/linux/x11/XcbGrabWatchdog.hpp"

#include <utility>

namespace tavelin::app {

XcbGrabWatchdog::XcbGrabWatchdog(xcb_connection_t* connection, MainQueue& main, Report report,
                                 std::chrono::milliseconds limit)
    : connection_(connection), main_(main), report_(std::move(report)), limit_(limit),
      lastBeat_(Clock::now().time_since_epoch().count()) {
  beat();
  thread_ = std::thread([this] { watch(); });
}

XcbGrabWatchdog::~XcbGrabWatchdog() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void XcbGrabWatchdog::beat() {
  lastBeat_ = Clock::now().time_since_epoch().count();
  if (rescued_.exchange(false) && report_) {
    report_("Tavelin did not answer for over " + std::to_string(limit_.count()) +
            " ms; it let go of the keyboard so that other applications keep their keys.");
  }
  // Four beats to the limit: one late timer is no stall.
  nextBeat_ = main_.after(static_cast<double>(limit_.count()) / 4000.0, [this] { beat(); });
}

void XcbGrabWatchdog::watch() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, limit_ / 4, [this] { return stopping_; })) {
    const auto silent = Clock::now() - Clock::time_point(Clock::duration(lastBeat_.load()));
    // Once per stall: the grab is gone after the first request.
    if (silent > limit_ && !rescued_.load()) {
      giveBackKeyboard();
      rescued_ = true;
      ++rescues_;
    }
  }
}

void XcbGrabWatchdog::giveBackKeyboard() {
  if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) return;
  // Ends a grab of ours, taken by request or by a chord's press, and lets
  // a keyboard that press froze run again.
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  xcb_allow_events(connection_, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

}  // namespace tavelin::app
