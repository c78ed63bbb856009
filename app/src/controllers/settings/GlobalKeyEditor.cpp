#include "controllers/settings/GlobalKeyEditor.hpp"

#include <utility>

#include "controllers/settings/ActionEditorModel.hpp"
#include "controllers/settings/BindingDescription.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"

namespace tavelin::app {

GlobalKeyEditor::GlobalKeyEditor(Dependencies dependencies) : d_(std::move(dependencies)) {
  if (!d_.displayName) d_.displayName = displayNameAtPath;
  State initial;
  initial.description = d_.key.description;
  initial.draft = ActionDraft(d_.key.action);
  // A mask of 0 marks a key that has no chord yet.
  if (d_.key.modifiers != 0) {
    initial.keyCode = d_.key.key_code;
    initial.modifiers = d_.key.modifiers;
  }
  state_.set(std::move(initial));
}

std::shared_ptr<GlobalKeyEditor> GlobalKeyEditor::make(Dependencies dependencies) {
  auto editor = std::make_shared<GlobalKeyEditor>(std::move(dependencies));
  std::weak_ptr<GlobalKeyEditor> weak = editor;
  editor->hotkeyField_ = HotkeyRecorder::make({.keyMonitors = editor->d_.keyMonitors,
                                               .core = editor->d_.core,
                                               .hotkeys = editor->d_.hotkeys,
                                               .suspendsActivation = false,
                                               .recorded = [weak](std::uint32_t keyCode, std::uint32_t modifiers) {
                                                 if (auto self = weak.lock()) {
                                                   self->update([&](State& state) {
                                                     state.keyCode = keyCode;
                                                     state.modifiers = modifiers;
                                                   });
                                                 }
                                               }});
  editor->hotkeyField_->setChord(editor->state_.value().keyCode, editor->state_.value().modifiers);
  return editor;
}

void GlobalKeyEditor::update(const std::function<void(State&)>& change) {
  State next = state_.value();
  change(next);
  if (next != state_.value()) state_.set(std::move(next));
}

void GlobalKeyEditor::setDescription(std::string description) {
  update([&](State& state) { state.description = std::move(description); });
}

void GlobalKeyEditor::setDraft(ActionDraft draft) {
  update([&](State& state) {
    BindingDescription::adoptSuggestion(state.description, state.draft, draft, d_.displayName);
    state.draft = std::move(draft);
  });
}

void GlobalKeyEditor::chooseApp() {
  ActionDraft draft = state_.value().draft;
  if (ActionEditorModel(d_.dialogs).chooseApp(draft)) setDraft(std::move(draft));
}

std::string GlobalKeyEditor::resolvedDescription() const {
  const State& state = state_.value();
  return BindingDescription::resolved(state.description, state.draft, d_.displayName);
}

bool GlobalKeyEditor::canSave() const {
  const State& state = state_.value();
  return state.keyCode && state.modifiers && !resolvedDescription().empty() && state.draft.action().has_value();
}

void GlobalKeyEditor::save() {
  if (!canSave()) return;
  const State& state = state_.value();
  const GlobalKey key{.id = d_.key.id,
                      .key_code = *state.keyCode,
                      .modifiers = *state.modifiers,
                      .description = resolvedDescription(),
                      .action = *state.draft.action()};
  // The pane may close the sheet, and drop this editor, while it saves.
  const auto keep = shared_from_this();
  auto problem = d_.save(key);
  update([&](State& next) { next.problem = std::move(problem); });
}

void GlobalKeyEditor::cancel() {
  hotkeyField_->stop();
  if (d_.cancel) d_.cancel();
}

}  // namespace tavelin::app
