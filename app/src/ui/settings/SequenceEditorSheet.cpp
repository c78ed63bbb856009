/*
 * Adds the keys field, its labelled row and a hint to the shared sheet body. Typing goes to the
 * editor, and the finish callback copies the editor's keys back only when they differ, so the
 * field's own edit is not overwritten.
 */
#include "ui/settings/SequenceEditorSheet.hpp"

#include "ui/HouseStyle.hpp"
#include "ui/settings/Hint.hpp"

namespace tavelin::app {

SequenceEditorSheet::SequenceEditorSheet(QWidget* parent, std::shared_ptr<SequenceEditor> editor, Dialogs& dialogs)
    : BindingEditorSheet(parent, kSize, std::move(editor), dialogs),
      keys_(new HouseTextField(qtText(SequenceEditor::kKeysPrompt))) {
  // Twice the ring room is added so the focus ring around the 140-wide field is not clipped.
  keys_->setFixedWidth(kKeysWidth + 2 * HouseStyle::kRingRoom);
  body().addWidget(new LabelledRow(qtText(SequenceEditor::kKeysLabel), keys_));
  body().addWidget(new Hint(qtText(SequenceEditor::kKeysHint)));
  keys_->onTextChange([this](const std::string& text) { this->editor().setKeys(text); });
  finish([this](const State& state) {
    const QString keys = QString::fromStdString(state.keys);
    if (keys_->text() != keys) keys_->setText(keys);
  });
  keys_->setFocus();
}

}  // namespace tavelin::app
