#include "controllers/settings/PaneStatus.hpp"

#include <utility>

namespace tavelin::app {

void PaneStatus::say(Status status, std::string message, double linger) {
  if (work_) work_->cancel();
  line_.set({status, std::move(message)});
  // The handle is owned here and cancels on destruction, so `this` is alive
  // whenever the clearing runs.
  work_ = main_.after(linger, [this] { line_.set({}); });
}

}  // namespace tavelin::app
