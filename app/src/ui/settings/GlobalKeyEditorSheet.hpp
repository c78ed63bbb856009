#pragma once

#include <memory>

#include "runtime/Published.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/Sheet.hpp"

namespace tavelin::app {

class ActionEditor;
class Dialogs;
class GlobalKeyEditor;
class HouseTextField;
class StatusSentence;

// The sheet that adds or edits a global key, drawn from its editor: the
// chord field, description, the action, and the store's refusal while there
// is one.
class GlobalKeyEditorSheet final : public Sheet {
 public:
  // `dialogs` outlives the sheet.
  GlobalKeyEditorSheet(QWidget* parent, std::shared_ptr<GlobalKeyEditor> editor, Dialogs& dialogs,
                       HotkeyField::Translate translate);

  GlobalKeyEditor& editor() const { return *editor_; }
  HotkeyField& hotkeyField() const { return *hotkey_; }
  HouseTextField& descriptionField() const { return *description_; }
  ActionEditor& actionEditor() const { return *action_; }
  StatusSentence& problem() const { return *problem_; }

  static constexpr QSize kSize{520, 460};

 private:
  std::shared_ptr<GlobalKeyEditor> editor_;
  HotkeyField* hotkey_;
  HouseTextField* description_;
  ActionEditor* action_;
  StatusSentence* problem_;
  Subscription subscription_;
};

}  // namespace tavelin::app
