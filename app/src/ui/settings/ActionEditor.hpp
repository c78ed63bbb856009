#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/ActionEditorModel.hpp"

class QComboBox;
class QPushButton;

namespace tavelin::app {

class Dialogs;
class HouseTextField;
class Hint;
class LabelledRow;
class ScriptBox;

// What a binding runs: the kind picker, then the rows of the chosen kind and
// its hint. Every kind's fields stay in the draft while another kind is
// shown, so switching back finds them as they were typed.
class ActionEditor final : public QWidget {
 public:
  // `dialogs` outlives the editor; `changed` hears every edit the user makes.
  ActionEditor(const ActionDraft& draft, Dialogs& dialogs, std::function<void(const ActionDraft&)> changed,
               QWidget* parent = nullptr);

  const ActionDraft& draft() const { return draft_; }
  // From the owner: shows `draft` without reporting it back.
  void setDraft(const ActionDraft& draft);

  QComboBox& kindPicker() const { return *kind_; }
  QComboBox& appOperationPicker() const { return *appOperation_; }
  QComboBox& windowActionPicker() const { return *windowAction_; }
  HouseTextField& appIdentifierField() const { return *appIdentifier_; }
  QPushButton& chooseButton() const { return *choose_; }
  HouseTextField& commandField() const { return *command_; }
  HouseTextField& terminalCommandField() const { return *terminalCommand_; }
  ScriptBox& scriptBox() const { return *script_; }
  Hint& hint() const { return *hint_; }

 private:
  void refresh();
  void edit(const std::function<void(ActionDraft&)>& change);

  ActionDraft draft_;
  ActionEditorModel model_;
  std::function<void(const ActionDraft&)> changed_;
  std::vector<WindowAction> windowActions_;
  std::vector<ActionKind> kinds_;  // what the picker lists, in its order

  QComboBox* kind_;
  QComboBox* appOperation_;
  QComboBox* windowAction_;
  HouseTextField* appIdentifier_;
  QPushButton* choose_;
  HouseTextField* command_;
  HouseTextField* terminalCommand_;
  ScriptBox* script_;
  Hint* hint_;
  // One panel of rows per kind, in picker order, and the application row,
  // which only an application that is opened needs.
  std::vector<QWidget*> panels_;
  LabelledRow* appIdentifierRow_;
};

}  // namespace tavelin::app
