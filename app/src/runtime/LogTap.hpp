#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "runtime/LogLevel.hpp"

namespace tavelin::app {

// Observes every message handed to Log, on the caller's thread; the
// observation ends when the token is dropped. Tests read outcomes through it.
// Once the destructor returns the observer is not running on any other thread
// and is never called again, so it may capture locals of the scope that owns
// the tap.
class LogTap {
 public:
  using Observer = std::function<void(LogLevel, std::string_view)>;
  explicit LogTap(Observer observer);
  ~LogTap();
  LogTap(const LogTap&) = delete;
  LogTap& operator=(const LogTap&) = delete;

  struct Slot;  // the observer with its liveness, shared with deliveries in flight

 private:
  std::shared_ptr<Slot> slot_;
};

}  // namespace tavelin::app
