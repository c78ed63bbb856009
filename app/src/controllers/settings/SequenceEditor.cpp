#include "controllers/settings/SequenceEditor.hpp"

#include <utility>

namespace tavelin::app {

SequenceEditor::SequenceEditor(KeySequence sequence, Hooks hooks)
    : BindingEditor(sequence, {.keys = sequence.keys}, std::move(hooks)), sequence_(std::move(sequence)) {}

std::shared_ptr<SequenceEditor> SequenceEditor::make(KeySequence sequence, Hooks hooks) {
  return std::make_shared<SequenceEditor>(std::move(sequence), std::move(hooks));
}

void SequenceEditor::setKeys(std::string keys) {
  update([&](State& state) { state.keys = std::move(keys); });
}

bool SequenceEditor::isNew() const { return sequence_.keys.empty() && sequence_.description.empty(); }

bool SequenceEditor::keysReady() const {
  // Blank keys: nothing left once spaces and tabs are gone from both ends.
  return state().value().keys.find_first_not_of(" \t") != std::string::npos;
}

KeySequence SequenceEditor::finished() const {
  const State& state = this->state().value();
  // Keys as typed: spaces are keys, and the store trims the ends.
  return {.id = sequence_.id,
          .keys = state.keys,
          .description = resolvedDescription(),
          .action = *state.draft.action()};
}

}  // namespace tavelin::app
