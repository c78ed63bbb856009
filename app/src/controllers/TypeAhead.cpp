#include "controllers/TypeAhead.hpp"

#include <string>
#include <utility>

#include "runtime/Log.hpp"

namespace tavelin::app {

TypeAhead::TypeAhead(KeyboardGrab* grab, Deliver deliver) : grab_(grab), deliver_(std::move(deliver)) {}

TypeAhead::~TypeAhead() {
  if (holding_) grab_->release();
}

void TypeAhead::begin() {
  queue_.clear();
  phase_ = Phase::queuing;
  if (!grab_ || holding_) return;
  // The grab calls back only while held, and release() drops the handler,
  // which is done at the latest when this object goes.
  if (auto refused = grab_->grab([this](const KeyEvent& event) { press(event); })) {
    Log::warn("Keys typed before the typing window shows may reach the application in front · " + *refused);
    return;
  }
  holding_ = true;
}

void TypeAhead::press(const KeyEvent& event) {
  switch (phase_) {
    case Phase::idle: return;
    case Phase::queuing: queue_.push_back(event); return;
    case Phase::passing:
      if (deliver_) deliver_(event);
      return;
  }
}

void TypeAhead::windowShown() {
  if (phase_ != Phase::queuing) return;
  phase_ = Phase::passing;
  if (const std::size_t n = queue_.size(); n > 0) {
    Log::debug(std::to_string(n) + (n == 1 ? " key" : " keys") + " typed before the window showed.");
  }
  replay();
}

// A delivered key may end the session (Escape, a fired sequence), which
// empties the queue and stops the loop; it may even begin a new one.
void TypeAhead::replay() {
  while (phase_ == Phase::passing && !queue_.empty()) {
    const KeyEvent event = std::move(queue_.front());
    queue_.pop_front();
    if (deliver_) deliver_(event);
  }
}

void TypeAhead::end() {
  phase_ = Phase::idle;
  queue_.clear();
  if (!holding_) return;
  holding_ = false;
  grab_->release();
}

}  // namespace tavelin::app
