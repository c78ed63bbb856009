#include "controllers/settings/SequenceEditor.hpp"

#include <utility>

#include "controllers/settings/ActionEditorModel.hpp"
#include "controllers/settings/BindingDescription.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"

namespace tavelin::app {
namespace {

// Blank keys: nothing left once spaces and tabs are gone from both ends.
bool blankKeys(std::string_view keys) {
  const auto first = keys.find_first_not_of(" \t");
  return first == std::string_view::npos;
}

}  // namespace

SequenceEditor::SequenceEditor(Dependencies dependencies) : d_(std::move(dependencies)) {
  if (!d_.displayName) d_.displayName = displayNameAtPath;
  state_.set({.keys = d_.sequence.keys,
              .description = d_.sequence.description,
              .draft = ActionDraft(d_.sequence.action),
              .problem = std::nullopt});
}

std::shared_ptr<SequenceEditor> SequenceEditor::make(Dependencies dependencies) {
  return std::make_shared<SequenceEditor>(std::move(dependencies));
}

void SequenceEditor::update(const std::function<void(State&)>& change) {
  State next = state_.value();
  change(next);
  if (next != state_.value()) state_.set(std::move(next));
}

void SequenceEditor::setKeys(std::string keys) {
  update([&](State& state) { state.keys = std::move(keys); });
}

void SequenceEditor::setDescription(std::string description) {
  update([&](State& state) { state.description = std::move(description); });
}

void SequenceEditor::setDraft(ActionDraft draft) {
  update([&](State& state) {
    BindingDescription::adoptSuggestion(state.description, state.draft, draft, d_.displayName);
    state.draft = std::move(draft);
  });
}

void SequenceEditor::chooseApp() {
  ActionDraft draft = state_.value().draft;
  if (ActionEditorModel(d_.dialogs).chooseApp(draft)) setDraft(std::move(draft));
}

bool SequenceEditor::isNew() const { return d_.sequence.keys.empty() && d_.sequence.description.empty(); }

std::string SequenceEditor::resolvedDescription() const {
  const State& state = state_.value();
  return BindingDescription::resolved(state.description, state.draft, d_.displayName);
}

bool SequenceEditor::canSave() const {
  const State& state = state_.value();
  return !blankKeys(state.keys) && !resolvedDescription().empty() && state.draft.action().has_value();
}

void SequenceEditor::save() {
  if (!canSave()) return;
  const State& state = state_.value();
  // Keys as typed: spaces are keys, and the store trims the ends.
  const KeySequence sequence{
      .id = d_.sequence.id, .keys = state.keys, .description = resolvedDescription(), .action = *state.draft.action()};
  // The pane may close the sheet, and drop this editor, while it saves.
  const auto keep = shared_from_this();
  auto problem = d_.save(sequence);
  update([&](State& next) { next.problem = std::move(problem); });
}

void SequenceEditor::cancel() {
  if (d_.cancel) d_.cancel();
}

}  // namespace tavelin::app
