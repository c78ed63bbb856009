#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MainQueue.hpp"

namespace tavelin::app {

// A stalled main thread must never keep the user's keyboard. A chord's press
// freezes the keyboard until the main thread handles it, and the typing
// window then holds it until it has the focus: should the main thread stop
// between the two, every application on the display would go without keys.
// The main thread beats a few times a second; once it has missed `limit` of
// beats, a thread of ours gives back any grab of ours on the keyboard, on the
// same connection (xcb may be used from any thread). A grab not held makes
// that a request with no effect. No thread runs in a stopped process: this
// covers a busy or blocked main thread, not SIGSTOP.
class XcbGrabWatchdog {
 public:
  using Report = std::function<void(const std::string&)>;

  // `connection` and `main` stay the caller's and must outlive the watchdog.
  // `report` runs on the main thread when it beats again after a rescue.
  XcbGrabWatchdog(xcb_connection_t* connection, MainQueue& main, Report report,
                  std::chrono::milliseconds limit = std::chrono::seconds(1));
  ~XcbGrabWatchdog();
  XcbGrabWatchdog(const XcbGrabWatchdog&) = delete;
  XcbGrabWatchdog& operator=(const XcbGrabWatchdog&) = delete;

  // How many times the keyboard was given back; for tests.
  int rescues() const { return rescues_.load(); }

 private:
  using Clock = std::chrono::steady_clock;
  void beat();
  void watch();
  void giveBackKeyboard();

  xcb_connection_t* connection_;
  MainQueue& main_;
  Report report_;
  std::chrono::milliseconds limit_;
  std::unique_ptr<DelayedCall> nextBeat_;
  std::atomic<Clock::rep> lastBeat_;
  // Set by the watching thread, cleared (and reported) by the next beat.
  std::atomic<bool> rescued_{false};
  std::atomic<int> rescues_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavelin::app
