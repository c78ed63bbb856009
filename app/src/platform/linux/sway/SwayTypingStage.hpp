#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/linux/sway/SwaySession.hpp"

namespace tavelin::app {

// Where the typing window waits under sway: mapped all along, floating and
// sticky, in the scratchpad while hidden. The activation chord's binding
// brings it out itself (`scratchpad show`), so it has the keyboard the
// moment sway has handled the chord and no key typed after it is lost.
// The window is recognised as this process's window with the given title
// when sway maps it. Main thread only.
class SwayTypingStage {
 public:
  SwayTypingStage(SwaySession& session, std::string title);

  // The command the activation chord runs.
  std::string showCommand() const;
  // The window is in sway's keeping and sway has it out with the keys now:
  // what the chord does. The toolkit may also report the keys of a moment
  // ago, when sway took the window in.
  bool hasKeys();
  void stow();
  void present();
  // Centres it on the output it is shown on.
  void center();
  // Called when another window gets the focus while the typing window had it.
  void onFocusLost(std::function<void()> observer);

 private:
  void adopt(const SwayWindow& window);
  std::string mark() const;

  SwaySession& session_;
  std::string title_;
  std::optional<std::int64_t> window_;
};

}  // namespace tavelin::app
