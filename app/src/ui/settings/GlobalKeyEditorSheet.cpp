#include "ui/settings/GlobalKeyEditorSheet.hpp"

#include <QVBoxLayout>

#include "controllers/settings/GlobalKeyEditor.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/ActionEditor.hpp"
#include "ui/Rule.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
GlobalKeyEditorSheet::GlobalKeyEditorSheet(QWidget* parent, std::shared_ptr<GlobalKeyEditor> editor, Dialogs& dialogs,
                                           HotkeyField::Translate translate)
    : Sheet(parent, kSize, qtText(editor->title()), qtText(GlobalKeyEditor::kSave)),
      editor_(std::move(editor)),
      // The field shares the editor's lifetime: the recorder lives in it.
      hotkey_(new HotkeyField(std::shared_ptr<HotkeyRecorder>(editor_, &editor_->hotkeyField()), std::move(translate))),
      description_(new HouseTextField(qtText(GlobalKeyEditor::kDescriptionPrompt))),
      action_(new ActionEditor(editor_->state().value().draft, dialogs,
                               [this](const ActionDraft& draft) { editor_->setDraft(draft); })),
      problem_(new StatusSentence) {
  body().addWidget(new LabelledRow(qtText(GlobalKeyEditor::kHotkeyLabel), hotkey_, LabelledRow::Alignment::top));
  body().addWidget(new LabelledRow(qtText(GlobalKeyEditor::kDescriptionLabel), description_));
  body().addWidget(new Rule);
  setWindowTitle(qtText(editor_->windowTitle()));
  body().addWidget(action_);
  body().addWidget(problem_);

  description_->onTextChange([this](const std::string& text) { editor_->setDescription(text); });
  onSave = [this] { editor_->save(); };
  onCancel = [this] { editor_->cancel(); };

  subscription_ = editor_->state().subscribe([this](const GlobalKeyEditor::State& state) {
    const QString description = QString::fromStdString(state.description);
    if (description_->text() != description) description_->setText(description);
    if (!(action_->draft() == state.draft)) action_->setDraft(state.draft);
    problem_->setLine(state.problem ? std::optional(Status::failed) : std::nullopt,
                      state.problem ? std::optional(QString::fromStdString(*state.problem)) : std::nullopt);
    problem_->setVisible(state.problem.has_value());
    setCanSave(editor_->canSave());
  });
}

}  // namespace tavelin::app
