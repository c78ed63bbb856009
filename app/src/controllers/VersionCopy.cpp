#include "controllers/VersionCopy.hpp"

#include "platform/MainQueue.hpp"
#include "platform/Pasteboard.hpp"

namespace tavelin::app {

VersionCopy::VersionCopy(MainQueue& main, Pasteboard& pasteboard, std::function<void()> changed)
    : main_(main), pasteboard_(pasteboard), changed_(std::move(changed)) {}

// The pending clearing goes with its handle.
VersionCopy::~VersionCopy() = default;

void VersionCopy::copy(const std::string& text) {
  pasteboard_.setString(text);
  // Only the newest copy's clearing counts: a quick second click keeps
  // "Copied" up for its own full linger rather than losing it early.
  clearing_ = main_.after(kLinger, [this] {
    copied_ = false;
    if (changed_) changed_();
  });
  copied_ = true;
  if (changed_) changed_();
}

}  // namespace tavelin::app
