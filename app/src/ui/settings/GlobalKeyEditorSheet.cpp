#include "ui/settings/GlobalKeyEditorSheet.hpp"

namespace tavelin::app {

GlobalKeyEditorSheet::GlobalKeyEditorSheet(QWidget* parent, std::shared_ptr<GlobalKeyEditor> editor, Dialogs& dialogs,
                                           HotkeyField::Translate translate)
    : BindingEditorSheet(parent, kSize, std::move(editor), dialogs),
      // The field shares the editor's lifetime: the recorder lives in it.
      hotkey_(new HotkeyField(std::shared_ptr<HotkeyRecorder>(this->editor().shared_from_this(),
                                                              &this->editor().hotkeyField()),
                              std::move(translate))) {
  body().addWidget(new LabelledRow(qtText(GlobalKeyEditor::kHotkeyLabel), hotkey_, LabelledRow::Alignment::top));
  // The chord field draws itself from the recorder.
  finish([](const State&) {});
}

}  // namespace tavelin::app
