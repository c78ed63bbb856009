#pragma once

#include <memory>

#include "runtime/Published.hpp"
#include "ui/settings/Sheet.hpp"

namespace tavelin::app {

class ActionEditor;
class Dialogs;
class HouseTextField;
class SequenceEditor;
class StatusSentence;

// The sheet that adds or edits a key sequence, drawn from its editor: keys,
// description, the action, and the store's refusal while there is one.
class SequenceEditorSheet final : public Sheet {
 public:
  // `dialogs` outlives the sheet.
  SequenceEditorSheet(QWidget* parent, std::shared_ptr<SequenceEditor> editor, Dialogs& dialogs);

  SequenceEditor& editor() const { return *editor_; }
  HouseTextField& keysField() const { return *keys_; }
  HouseTextField& descriptionField() const { return *description_; }
  ActionEditor& actionEditor() const { return *action_; }
  StatusSentence& problem() const { return *problem_; }

  static constexpr QSize kSize{520, 430};
  static constexpr int kKeysWidth = 140;

 private:
  std::shared_ptr<SequenceEditor> editor_;
  HouseTextField* keys_;
  HouseTextField* description_;
  ActionEditor* action_;
  StatusSentence* problem_;
  Subscription subscription_;
};

}  // namespace tavelin::app
