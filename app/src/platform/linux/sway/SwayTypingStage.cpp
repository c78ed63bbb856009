#include "platform/linux/sway/SwayTypingStage.hpp"

#include <unistd.h>

namespace tavelin::app {

SwayTypingStage::SwayTypingStage(SwaySession& session, std::string title)
    : session_(session), title_(std::move(title)) {
  session_.onWindow([this](const SwayWindow& window) { adopt(window); });
  // Mapped before we listened: found in the tree.
  for (const SwayWindow& window : session_.windows()) adopt(window);
}

std::string SwayTypingStage::mark() const { return "tavelin-typing-" + std::to_string(::getpid()); }

std::string SwayTypingStage::showCommand() const { return "[con_mark=\"^" + mark() + "$\"] scratchpad show"; }

void SwayTypingStage::adopt(const SwayWindow& window) {
  if (window_ || window.pid != ::getpid() || window.xwayland || window.name != title_) return;
  window_ = window.id;
  (void)session_.command("[con_id=" + std::to_string(window.id) + "] floating enable, sticky enable, border none, mark --add " +
                         mark() + ", move scratchpad");
}

bool SwayTypingStage::hasKeys() {
  if (!window_) return false;
  const auto typing = session_.window(*window_);
  return typing && typing->focused && !typing->hiddenInScratchpad;
}

// Usually followed at once by an action that asks sway something: that
// waits behind this, and nothing needs to wait for it on its own.
void SwayTypingStage::stow() {
  if (window_) session_.post("[con_id=" + std::to_string(*window_) + "] move scratchpad");
}

void SwayTypingStage::present() {
  if (window_) (void)session_.command("[con_id=" + std::to_string(*window_) + "] scratchpad show");
}

void SwayTypingStage::center() {
  if (window_) (void)session_.command("[con_id=" + std::to_string(*window_) + "] move position center");
}

}  // namespace tavelin::app

namespace tavelin::app {

void SwayTypingStage::onFocusLost(std::function<void()> observer) {
  session_.onFocus([this, observer = std::move(observer)](const SwayWindow& window) {
    if (!window_ || window.id == *window_) return;
    // The event may be an old one, read after the chord brought the window
    // out again: what counts is whether it has the focus now.
    if (const auto typing = session_.window(*window_); typing && typing->focused) return;
    observer();
  });
}

}  // namespace tavelin::app
