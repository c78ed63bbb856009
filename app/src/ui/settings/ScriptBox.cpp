/*
 * Wraps a plain-text editor in house mono so that user edits reach the edited callback as
 * std::string, while setScript loads a value without echoing it back. quiet_ is raised around
 * setPlainText so the textChanged handler ignores that change.
 */
#include "ui/settings/ScriptBox.hpp"

#include "ui/House.hpp"
#include "ui/HouseInk.hpp"

namespace tavelin::app {

ScriptBox::ScriptBox(std::function<void(const std::string&)> edited, QWidget* parent)
    : QPlainTextEdit(parent), edited_(std::move(edited)) {
  setFont(House::mono(12));
  // The house style draws the styled panel as the card and pads inside it.
  setFrameShape(QFrame::StyledPanel);
  setFixedHeight(kHeight);
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  HouseInk::follow(*this, &House::Surface::text);
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!quiet_ && edited_) edited_(script());
  });
}

void ScriptBox::setScript(const std::string& text) {
  // Skipping an equal text keeps setPlainText from resetting the cursor and undo history while the
  // value round-trips.
  if (script() == text) return;
  quiet_ = true;
  setPlainText(QString::fromStdString(text));
  quiet_ = false;
}

std::string ScriptBox::script() const { return toPlainText().toStdString(); }

}  // namespace tavelin::app
