#include "ui/settings/SequenceEditorSheet.hpp"

#include <QVBoxLayout>

#include "controllers/settings/SequenceEditor.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/ActionEditor.hpp"
#include "ui/Rule.hpp"
#include "ui/settings/Hint.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {
SequenceEditorSheet::SequenceEditorSheet(QWidget* parent, std::shared_ptr<SequenceEditor> editor, Dialogs& dialogs)
    : Sheet(parent, kSize, qtText(editor->title()), qtText(SequenceEditor::kSave)),
      editor_(std::move(editor)),
      keys_(new HouseTextField(qtText(SequenceEditor::kKeysPrompt))),
      description_(new HouseTextField(qtText(SequenceEditor::kDescriptionPrompt))),
      action_(new ActionEditor(editor_->state().value().draft, dialogs,
                               [this](const ActionDraft& draft) { editor_->setDraft(draft); })),
      problem_(new StatusSentence) {
  keys_->setFixedWidth(kKeysWidth + 2 * HouseStyle::kRingRoom);
  body().addWidget(new LabelledRow(qtText(SequenceEditor::kKeysLabel), keys_));
  body().addWidget(new Hint(qtText(SequenceEditor::kKeysHint)));
  body().addWidget(new LabelledRow(qtText(SequenceEditor::kDescriptionLabel), description_));
  body().addWidget(new Rule);
  setWindowTitle(qtText(editor_->windowTitle()));
  body().addWidget(action_);
  body().addWidget(problem_);

  keys_->onTextChange([this](const std::string& text) { editor_->setKeys(text); });
  description_->onTextChange([this](const std::string& text) { editor_->setDescription(text); });
  onSave = [this] { editor_->save(); };
  onCancel = [this] { editor_->cancel(); };

  subscription_ = editor_->state().subscribe([this](const SequenceEditor::State& state) {
    const QString keys = QString::fromStdString(state.keys);
    if (keys_->text() != keys) keys_->setText(keys);
    const QString description = QString::fromStdString(state.description);
    if (description_->text() != description) description_->setText(description);
    if (!(action_->draft() == state.draft)) action_->setDraft(state.draft);
    problem_->setLine(state.problem ? std::optional(Status::failed) : std::nullopt,
                      state.problem ? std::optional(QString::fromStdString(*state.problem)) : std::nullopt);
    problem_->setVisible(state.problem.has_value());
    setCanSave(editor_->canSave());
  });
  keys_->setFocus();
}

}  // namespace tavelin::app
