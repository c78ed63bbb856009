#pragma once

#include <memory>

#include "controllers/settings/GlobalKeyEditor.hpp"
#include "ui/settings/BindingEditorSheet.hpp"
#include "ui/settings/HotkeyField.hpp"

namespace tavelin::app {

// The sheet that adds or edits a global key: the field that records its
// chord, above what every binding's sheet shows.
class GlobalKeyEditorSheet final : public BindingEditorSheet<GlobalKeyEditor> {
 public:
  // `dialogs` outlives the sheet; `translate` reads the chord field's key
  // presses.
  GlobalKeyEditorSheet(QWidget* parent, std::shared_ptr<GlobalKeyEditor> editor, Dialogs& dialogs,
                       HotkeyField::Translate translate);

  HotkeyField& hotkeyField() const { return *hotkey_; }

  static constexpr QSize kSize{520, 460};

 private:
  HotkeyField* hotkey_;
};

}  // namespace tavelin::app
