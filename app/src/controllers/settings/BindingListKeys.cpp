/*
 * Turns key-downs in a binding list into selection moves and edit and delete requests. handle
 * classifies the key with command, works out the next id with moved, and acts only through the
 * Actions callbacks. It never changes the list or the selection itself.
 */
#include "controllers/settings/BindingListKeys.hpp"

#include <algorithm>

#include <tavelin/config.hpp>

namespace tavelin::app {

std::optional<BindingListKeys::Command> BindingListKeys::command(const KeyEvent& event) {
  // Holding ⌘, ⌥ or ⌃ leaves the key to other handlers. Shift does not, so Shift with an arrow
  // still moves.
  if ((event.modifiers & (cmd_key | option_key | control_key)) != 0) return std::nullopt;
  switch (event.keyCode) {
    case kKeyCodeUp: return Command::up;
    case kKeyCodeDown: return Command::down;
    case kKeyCodeReturn:
    case kKeyCodeKeypadEnter: return Command::edit;
    case kKeyCodeDelete:
    case kKeyCodeForwardDelete: return Command::remove;
    default: return std::nullopt;
  }
}

std::optional<std::string> BindingListKeys::moved(const std::vector<std::string>& ids,
                                                  const std::optional<std::string>& selection, int step) {
  if (ids.empty()) return std::nullopt;
  const auto found = selection ? std::ranges::find(ids, *selection) : ids.end();
  // With nothing found, for example in the list [a, b, c], going down gives a and going up gives
  // c.
  if (found == ids.end()) return step > 0 ? ids.front() : ids.back();
  const auto last = static_cast<long>(ids.size()) - 1;
  // Clamped, not wrapped. For example, from b with step 5 in [a, b, c], the index 1 + 5 = 6 clamps
  // to 2, which gives c.
  const long index = std::clamp(static_cast<long>(found - ids.begin()) + step, 0L, last);
  return ids[static_cast<std::size_t>(index)];
}

bool BindingListKeys::handle(const KeyEvent& event, const std::vector<std::string>& ids,
                             const std::optional<std::string>& selection, const Actions& actions) {
  const auto pressed = command(event);
  if (!pressed) return false;
  // A selection whose id has left the list counts as no selection, so Return and Delete go back to
  // the caller unused.
  const bool selected = selection && std::ranges::find(ids, *selection) != ids.end();
  switch (*pressed) {
    case Command::up:
    case Command::down:
      if (auto next = moved(ids, selection, *pressed == Command::down ? 1 : -1)) actions.select(std::move(*next));
      // The arrows are used up even on an empty list, where moved gives none and nothing is
      // selected.
      return true;
    case Command::edit:
      if (!selected) return false;
      actions.edit();
      return true;
    case Command::remove:
      if (!selected) return false;
      actions.remove();
      return true;
  }
  return false;
}

}  // namespace tavelin::app
