#pragma once

#include <deque>
#include <functional>

#include "platform/KeyEvent.hpp"
#include "platform/KeyboardGrab.hpp"

namespace tavelin::app {

// Keys typed between the activation chord and the typing window showing. The
// keyboard is held from the moment the window is asked for, so a fast typist's
// keys do not reach the application in front: they wait here until the window
// is on screen, then go to the window's key handling in the order typed, as
// if typed into it. Main thread only.
class TypeAhead {
 public:
  // One key press for the window's key handling.
  using Deliver = std::function<void(const KeyEvent&)>;

  // Without a grab nothing is held and nothing is queued.
  TypeAhead(KeyboardGrab* grab, Deliver deliver);
  ~TypeAhead();
  TypeAhead(const TypeAhead&) = delete;
  TypeAhead& operator=(const TypeAhead&) = delete;

  // The window was asked for: hold the keyboard and queue what is typed. A
  // keyboard that cannot be had is logged; the window then works without.
  void begin();
  // The window is on screen (or has already received a key itself): what is
  // queued goes on now, in order, and later presses go on at once. A key that
  // takes the window down drops the keys typed after it.
  void windowShown();
  // The window went down: the keyboard goes back and the queue is dropped.
  void end();

  bool isHolding() const { return holding_; }
  std::size_t queued() const { return queue_.size(); }

 private:
  enum class Phase { idle, queuing, passing };
  void press(const KeyEvent& event);
  void replay();

  KeyboardGrab* grab_;
  Deliver deliver_;
  Phase phase_ = Phase::idle;
  bool holding_ = false;
  std::deque<KeyEvent> queue_;
};

}  // namespace tavelin::app
