#pragma once

#include <functional>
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

  // What a list does with its keys.
  struct Actions {
    std::function<void(std::string id)> select;
    std::function<void()> edit;    // the selected row
    std::function<void()> remove;  // asks first
  };

  // One key-down while the list has the focus, for the rows `ids` (in list
  // order) and the current selection; true when it was used. Return and
  // Delete are passed on while no row is selected.
  static bool handle(const KeyEvent& event, const std::vector<std::string>& ids,
                     const std::optional<std::string>& selection, const Actions& actions);

  // The command of a plain key press (no ⌘, ⌥ or ⌃), or none.
  static std::optional<Command> command(const KeyEvent& event);

  // The id `step` rows away from `selection` among `ids`, stopping at either
  // end; with nothing selected (or the selection gone), the first row going
  // down and the last going up. None for an empty list.
  static std::optional<std::string> moved(const std::vector<std::string>& ids,
                                          const std::optional<std::string>& selection, int step);
};

}  // namespace tavelin::app
