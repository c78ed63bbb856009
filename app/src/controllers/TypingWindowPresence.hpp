#pragma once

namespace tavelin::app {

// The typing window as the other windows see it: up or not, and taken down
// without giving the focus back when one of them comes forward.
class TypingWindowPresence {
 public:
  virtual ~TypingWindowPresence() = default;
  virtual bool isVisible() const = 0;
  virtual void hide(bool restoringFocus) = 0;
};

}  // namespace tavelin::app
