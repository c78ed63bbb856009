#pragma once

#include <memory>

#include <tavelin/config.hpp>

#include "platform/TypingWindow.hpp"
#include "runtime/SequenceSession.hpp"

namespace tavelin::app {

class TypingWindowFactory {
 public:
  virtual ~TypingWindowFactory() = default;
  // Makes the window, hidden, its content the typing view drawing `session`
  // and the published settings.
  virtual std::unique_ptr<TypingWindow> build(WindowSize contentSize, const TypingWindowStyle& style,
                                              std::shared_ptr<SequenceSession> session,
                                              TypingWindowEvents events) = 0;
};

}  // namespace tavelin::app
