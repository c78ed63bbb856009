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
class ConflictsPanel;
class Dialogs;
class PaneStatusLine;
class GlobalKeyEditor;
class GlobalKeyEditorSheet;
class GlobalKeysPaneModel;

// The Global keys pane: the toolbar, the chords the system refused (only
// while there are some), the list of global keys and the status line, with
// the editor sheet while one is open. It draws its model and hands it every
// click and key.
class GlobalKeysPane final : public SettingsPane {
 public:
  // `dialogs` outlives the pane; `translate` reads the list's key presses and
  // the chord field's.
  GlobalKeysPane(std::shared_ptr<GlobalKeysPaneModel> model, Dialogs& dialogs, HotkeyField::Translate translate,
                QWidget* parent = nullptr);
  ~GlobalKeysPane() override;

  GlobalKeysPaneModel& model() const { return *model_; }
  BindingToolbar& toolbar() const { return *toolbar_; }
  BindingList& list() const { return *list_; }
  PaneStatusLine& statusLine() const { return *status_; }
  ConflictsPanel& conflictsPanel() const { return *conflicts_; }
  // The open sheet, or null.
  GlobalKeyEditorSheet* sheet() const;

  // Chords are written out ("Ctrl+Alt+Super+Right"): room for 22 characters
  // of the 12-point mono face, so all but the rarest four-modifier chords fit.
  static constexpr int kChordWidth = 160;
  static constexpr int kSummaryMaxWidth = 200;
  static constexpr int kEmptyMaxWidth = 320;

 private:

  std::shared_ptr<GlobalKeysPaneModel> model_;
  Dialogs& dialogs_;
  BindingToolbar* toolbar_;
  BindingList* list_;
  PaneStatusLine* status_;
  ConflictsPanel* conflicts_;
  HotkeyField::Translate translate_;
  EditorSheetSlot<GlobalKeyEditor, GlobalKeyEditorSheet> sheet_;
  Subscription subscription_;
};

}  // namespace tavelin::app
