#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tavelin/config.hpp>
#include <tavelin/store.hpp>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/BindingPaneModel.hpp"
#include "controllers/settings/SequenceEditor.hpp"
#include "platform/Dialogs.hpp"
#include "platform/MainQueue.hpp"

namespace tavelin::app {

class Core;

// The sequences of the Sequences pane: a row shows the keys spaced out, and
// a deletion says which keys will no longer be bound.
struct SequenceBindings {
  using Binding = KeySequence;
  using Editor = SequenceEditor;

  static constexpr std::string_view kLead =
      "A sequence that begins another cannot be saved — the shorter one would fire first";
  static constexpr std::string_view kEmpty = "Nothing bound yet.";
  static constexpr std::string_view kDeleteMessageTail = " will no longer be bound. This cannot be undone.";

  struct Dependencies {
    Core& core;
    MainQueue& main;
    Dialogs& dialogs;
    // How an application given by path or id is named, in the rows and the
    // editor; when not given, rows show the identifier and the editor the
    // file's name.
    ActionDraft::DisplayName displayName;
  };

  // The keys as a row shows them: each character apart, so "term ls" reads
  // "t e r m   l s".
  static std::string spacedKeys(std::string_view keys);

  static const std::vector<KeySequence>& listed(const Settings& settings) { return settings.sequences; }
  static std::string shownKeys(const KeySequence& sequence) { return spacedKeys(sequence.keys); }
  // The keys as the status line and the confirmation name them.
  static std::string keysText(const KeySequence& sequence) { return sequence.keys; }
  static std::string deleteMessage(const KeySequence& sequence);
  static KeySequence blank();
  // A refusal goes back to the sheet, which stays open; the log has it.
  static Store::Result upsert(Store& store, const KeySequence& sequence) { return store.upsert_sequence(sequence); }
  static Store::Result erase(Store& store, std::string_view id) { return store.remove_sequence(id); }
  // The system registers no sequence, so none is ever refused.
  static Published<std::vector<std::string>>* conflicts(const Dependencies&) { return nullptr; }
  static std::shared_ptr<SequenceEditor> makeEditor(const Dependencies&, KeySequence sequence,
                                                    SequenceEditor::Hooks hooks) {
    return SequenceEditor::make(std::move(sequence), std::move(hooks));
  }
};

using SequencesPaneModel = BindingPaneModel<SequenceBindings>;
extern template class BindingPaneModel<SequenceBindings>;

}  // namespace tavelin::app
