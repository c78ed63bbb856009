#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/KeyEvent.hpp"

namespace tavelin::app {

// The keyboard of a binding list (sequences, global keys): the arrows move
// the selection, Return edits the selected row, Delete asks to delete it.
class BindingListKeys {
 public:
  enum class Command { up, down, edit, remove };

  // The command of a plain key press (no ⌘, ⌥ or ⌃), or none.
  static std::optional<Command> command(const KeyEvent& event);

  // The id `step` rows away from `selection` among `ids`, stopping at either
  // end; with nothing selected (or the selection gone), the first row going
  // down and the last going up. None for an empty list.
  static std::optional<std::string> moved(const std::vector<std::string>& ids,
                                          const std::optional<std::string>& selection, int step);
};

}  // namespace tavelin::app
