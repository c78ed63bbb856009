#pragma once

#include <QPointer>
#include <memory>

namespace tavelin::app {

// The one editor sheet a binding pane shows: the sheet follows the editor its
// model publishes, opening for a new one and closing when there is none.
template <class Editor, class Sheet>
class EditorSheetSlot {
 public:
  // `make` builds the sheet for an editor; the slot presents it.
  template <class Make>
  void show(const std::shared_ptr<Editor>& editor, Make make) {
    if (editor == shown_) return;
    shown_ = editor;
    if (sheet_) {
      // Often closed from inside its own button handling: let it finish first.
      if (sheet_->isVisible()) sheet_->accept();
      sheet_->deleteLater();
      sheet_ = nullptr;
    }
    if (!editor) return;
    sheet_ = make(editor);
    sheet_->present();
  }

  Sheet* sheet() const { return sheet_; }

 private:
  QPointer<Sheet> sheet_;
  std::shared_ptr<Editor> shown_;
};

}  // namespace tavelin::app
