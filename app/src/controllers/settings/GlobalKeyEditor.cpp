/*
 * Builds the sheet for one global key. The editor starts from the key's stored chord, then gets a
 * chord field that writes each recorded chord into the editor's state. The base editor calls
 * keysReady and finished to judge and build the key to save. The field is made with
 * suspendsActivation false, so the activation chord stays live while it records.
 */
#include "controllers/settings/GlobalKeyEditor.hpp"

#include <utility>

namespace tavelin::app {
namespace {

// A mask of 0 marks a key that has no chord yet.
GlobalKeyChord chordOf(const GlobalKey& key) {
  // A key from blank() has modifiers 0, so its chord starts with both parts empty rather than
  // holding key code 0.
  if (key.modifiers == 0) return {};
  return {.keyCode = key.key_code, .modifiers = key.modifiers};
}

}  // namespace

GlobalKeyEditor::GlobalKeyEditor(GlobalKey key, Hooks hooks)
    : BindingEditor(key, chordOf(key), std::move(hooks)), key_(std::move(key)) {}

std::shared_ptr<GlobalKeyEditor> GlobalKeyEditor::make(GlobalKey key, Hooks hooks, Recording recording) {
  auto editor = std::make_shared<GlobalKeyEditor>(std::move(key), std::move(hooks));
  // The callback holds a weak pointer because the editor owns the field; a strong capture would
  // make the two keep each other alive. Once the editor is gone, a late chord does nothing.
  std::weak_ptr<GlobalKeyEditor> weak = editor;
  editor->hotkeyField_ = HotkeyRecorder::make({.keyMonitors = recording.keyMonitors,
                                               .core = recording.core,
                                               .hotkeys = recording.hotkeys,
                                               .suspendsActivation = false,
                                               .recorded = [weak](std::uint32_t keyCode, std::uint32_t modifiers) {
                                                 if (auto self = weak.lock()) {
                                                   self->update([&](State& state) {
                                                     state.keyCode = keyCode;
                                                     state.modifiers = modifiers;
                                                   });
                                                 }
                                               }});
  // The field starts out showing the editor's chord, which is empty for a new key.
  editor->hotkeyField_->setChord(editor->state().value().keyCode, editor->state().value().modifiers);
  return editor;
}

void GlobalKeyEditor::cancel() {
  hotkeyField_->stop();
  BindingEditor::cancel();
}

bool GlobalKeyEditor::keysReady() const {
  const State& state = this->state().value();
  // Both parts must be present. That holds once a chord has been recorded, or when the key came in
  // with one.
  return state.keyCode && state.modifiers;
}

GlobalKey GlobalKeyEditor::finished() const {
  const State& state = this->state().value();
  // Keeps the original id, so an edit replaces the stored key. Precondition: keysReady() holds and
  // the draft has an action, or these dereferences are undefined.
  return {.id = key_.id,
          .key_code = *state.keyCode,
          .modifiers = *state.modifiers,
          .description = resolvedDescription(),
          .action = *state.draft.action()};
}

}  // namespace tavelin::app
