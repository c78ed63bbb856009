#pragma once

#include <QPointer>
#include <memory>

#include "runtime/Published.hpp"
#include "ui/settings/EditorSheetSlot.hpp"
#include "ui/settings/HotkeyField.hpp"
#include "ui/settings/SettingsPane.hpp"

namespace tavelin::app {

class BindingList;
class BindingToolbar;
class Dialogs;
class PaneStatusLine;
class SequenceEditor;
class SequenceEditorSheet;
class SequencesPaneModel;

// The Sequences pane: the toolbar, the list of sequences and the status
// line, with the editor sheet while one is open. It draws its model and
// hands it every click and key.
class SequencesPane final : public SettingsPane {
 public:
  // `dialogs` outlives the pane; `translate` reads the list's key presses.
  SequencesPane(std::shared_ptr<SequencesPaneModel> model, Dialogs& dialogs, HotkeyField::Translate translate,
                QWidget* parent = nullptr);
  ~SequencesPane() override;

  SequencesPaneModel& model() const { return *model_; }
  BindingToolbar& toolbar() const { return *toolbar_; }
  BindingList& list() const { return *list_; }
  PaneStatusLine& statusLine() const { return *status_; }
  // The open sheet, or null.
  SequenceEditorSheet* sheet() const;

  static constexpr int kKeysWidth = 64;
  static constexpr int kSummaryMaxWidth = 220;

 private:

  std::shared_ptr<SequencesPaneModel> model_;
  Dialogs& dialogs_;
  BindingToolbar* toolbar_;
  BindingList* list_;
  PaneStatusLine* status_;
  EditorSheetSlot<SequenceEditor, SequenceEditorSheet> sheet_;
  Subscription subscription_;
};

}  // namespace tavelin::app
