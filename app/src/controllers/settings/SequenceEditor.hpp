#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <tavelin/config.hpp>

#include "controllers/settings/BindingEditor.hpp"

namespace tavelin::app {

// The keys of a sequence as its sheet holds them.
struct SequenceKeys {
  std::string keys;
  bool operator==(const SequenceKeys&) const = default;
};

// The sheet that adds or edits one key sequence: its keys, typed in order,
// beside what every binding's sheet edits. Main thread only.
class SequenceEditor final : public BindingEditor<SequenceEditor, KeySequence, SequenceKeys> {
 public:
  static constexpr std::string_view kNewTitle = "new sequence";
  static constexpr std::string_view kEditTitle = "edit sequence";
  // The same, as the title bar shows a dialog's name.
  static constexpr std::string_view kNewWindowTitle = "New Sequence";
  static constexpr std::string_view kEditWindowTitle = "Edit Sequence";
  static constexpr std::string_view kKeysLabel = "Keys";
  static constexpr std::string_view kKeysPrompt = "wh";
  static constexpr std::string_view kKeysHint = "Typed in order. A space is a key like any other.";
  static constexpr std::string_view kDescriptionPrompt = "Move window left";

  static std::shared_ptr<SequenceEditor> make(KeySequence sequence, Hooks hooks);

  const KeySequence& sequence() const { return sequence_; }
  void setKeys(std::string keys);
  bool isNew() const;

  SequenceEditor(KeySequence sequence, Hooks hooks);

 private:
  friend BindingEditor;
  bool keysReady() const;
  KeySequence finished() const;

  KeySequence sequence_;
};

}  // namespace tavelin::app
