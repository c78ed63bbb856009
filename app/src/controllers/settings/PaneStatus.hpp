#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/MainQueue.hpp"
#include "runtime/Published.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {

// A settings pane's one-line status: a word and a sentence that clear
// themselves after a while. Main thread only.
class PaneStatus {
 public:
  // How long a success and a refusal stay.
  static constexpr double successLinger = 4;
  static constexpr double refusalLinger = 6;

  struct Line {
    std::optional<Status> status;
    std::optional<std::string> message;
    bool operator==(const Line&) const = default;
  };

  // `main` outlives the status.
  explicit PaneStatus(MainQueue& main) : main_(main) {}

  // Shows the line now and clears it `linger` seconds later; a newer line
  // replaces this one and gets its own full linger.
  void say(Status status, std::string message, double linger);

  // Both set, or both none.
  Published<Line>& line() { return line_; }

 private:
  MainQueue& main_;
  Published<Line> line_;
  // Owned, so the clearing goes with the status.
  std::unique_ptr<DelayedCall> work_;
};

}  // namespace tavelin::app
