#pragma once

#include <QString>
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

// A pane of bindings (sequences, global keys): the toolbar, the chords the
// system refused (only while there are some), the list and the status line,
// with the editor sheet while one is open. It draws its model and hands it
// every click and key. `View` says what differs: the model, the list's look
// and name, and the sheet.
template <class View>
class BindingPane final : public SettingsPane, public View {
 public:
  using Model = typename View::Model;
  using EditorSheet = typename View::EditorSheet;

  // `dialogs` outlives the pane; `translate` reads the list's key presses and
  // those of the sheet's fields that record keys.
  BindingPane(std::shared_ptr<Model> model, Dialogs& dialogs, HotkeyField::Translate translate,
              QWidget* parent = nullptr);
  ~BindingPane() override;

  Model& model() const { return *model_; }
  BindingToolbar& toolbar() const { return *toolbar_; }
  BindingList& list() const { return *list_; }
  PaneStatusLine& statusLine() const { return *status_; }
  ConflictsPanel& conflictsPanel() const { return *conflicts_; }
  // The open sheet, or null.
  EditorSheet* sheet() const { return sheet_.sheet(); }

 private:
  std::shared_ptr<Model> model_;
  Dialogs& dialogs_;
  HotkeyField::Translate translate_;
  BindingToolbar* toolbar_;
  BindingList* list_;
  PaneStatusLine* status_;
  ConflictsPanel* conflicts_;
  EditorSheetSlot<typename Model::Editor, EditorSheet> sheet_;
  Subscription subscription_;
};

}  // namespace tavelin::app
