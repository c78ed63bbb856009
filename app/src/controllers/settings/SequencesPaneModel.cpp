/*
 * Static helpers of the Sequences pane: row text, the delete confirmation, and the blank sequence
 * an add sheet starts from.
 */
#include "controllers/settings/SequencesPaneModel.hpp"

#include <tavelin/action.hpp>
#include <tavelin/lib.hpp>
#include <tavelin/text.hpp>

namespace tavelin::app {

std::string SequenceBindings::spacedKeys(std::string_view keys) {
  std::string spaced;
  std::size_t pos = 0;
  while (pos < keys.size()) {
    // pos moves past one character, which is copied whole, so "wh" becomes "w h"; empty keys give
    // an empty string.
    const std::size_t start = pos;
    (void)text::decode(keys, pos);
    if (!spaced.empty()) spaced += ' ';
    spaced += keys.substr(start, pos - start);
  }
  return spaced;
}

std::string SequenceBindings::deleteMessage(const KeySequence& sequence) {
  return sequence.keys + std::string(kDeleteMessageTail);
}

KeySequence SequenceBindings::blank() {
  return {.id = new_identifier(),
          .keys = "",
          .description = "",
          .action = KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}};
}

}  // namespace tavelin::app
