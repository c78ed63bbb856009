#pragma once

#include <memory>

#include "controllers/settings/SequenceEditor.hpp"
#include "ui/settings/BindingEditorSheet.hpp"

namespace tavelin::app {

class HouseTextField;

// The sheet that adds or edits a key sequence: its keys, typed in order, and
// a hint on how they are read, above what every binding's sheet shows.
class SequenceEditorSheet final : public BindingEditorSheet<SequenceEditor> {
 public:
  // `dialogs` outlives the sheet.
  SequenceEditorSheet(QWidget* parent, std::shared_ptr<SequenceEditor> editor, Dialogs& dialogs);

  HouseTextField& keysField() const { return *keys_; }

  static constexpr QSize kSize{520, 430};
  static constexpr int kKeysWidth = 140;

 private:
  HouseTextField* keys_;
};

}  // namespace tavelin::app
