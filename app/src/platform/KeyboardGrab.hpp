#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/KeyEvent.hpp"

namespace tavelin::app {

// The whole keyboard for this application for a while: keys typed before one
// of its windows has the focus come here instead of going to the application
// in front. Main thread only.
class KeyboardGrab {
 public:
  // A press that reached none of our windows while the keyboard was held.
  using Handler = std::function<void(const KeyEvent&)>;

  virtual ~KeyboardGrab() = default;

  // Takes the keyboard until release(); presses our windows do not receive go
  // to `presses`, in the order typed. None when the keyboard is ours,
  // otherwise the sentence that says why it is not.
  virtual std::optional<std::string> grab(Handler presses) = 0;
  // Gives the keyboard back and drops the handler; nothing when not held.
  virtual void release() = 0;
};

}  // namespace tavelin::app
