#pragma once

#include <QString>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Published.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/QtText.hpp"
#include "ui/Rule.hpp"
#include "ui/settings/ActionEditor.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/Sheet.hpp"
#include "ui/settings/StatusSentence.hpp"

namespace tavelin::app {

// The frame of the sheet that adds or edits a binding, drawn from its
// editor: the kind's own rows for the keys, then the description, the action,
// and the store's refusal while there is one. The kind lays its rows in
// `body()`, then calls `finish` with what draws them from the editor's state.
template <class Editor>
class BindingEditorSheet : public Sheet {
 public:
  Editor& editor() const { return *editor_; }
  HouseTextField& descriptionField() const { return *description_; }
  ActionEditor& actionEditor() const { return *action_; }
  StatusSentence& problem() const { return *problem_; }

 protected:
  using State = typename Editor::State;

  // `dialogs` outlives the sheet.
  BindingEditorSheet(QWidget* parent, QSize size, std::shared_ptr<Editor> editor, Dialogs& dialogs)
      : Sheet(parent, size, qtText(editor->title()), qtText(Editor::kSave)),
        editor_(std::move(editor)),
        description_(new HouseTextField(qtText(Editor::kDescriptionPrompt))),
        action_(new ActionEditor(editor_->state().value().draft, dialogs,
                                 [this](const ActionDraft& draft) { editor_->setDraft(draft); })),
        problem_(new StatusSentence) {
    setWindowTitle(qtText(editor_->windowTitle()));
  }

  // Lays the shared rows below the kind's and follows the editor;
  // `showKeys` draws the kind's rows from each state.
  void finish(std::function<void(const State&)> showKeys) {
    body().addWidget(new LabelledRow(qtText(Editor::kDescriptionLabel), description_));
    body().addWidget(new Rule);
    body().addWidget(action_);
    body().addWidget(problem_);

    description_->onTextChange([this](const std::string& text) { editor_->setDescription(text); });
    onSave = [this] { editor_->save(); };
    onCancel = [this] { editor_->cancel(); };

    subscription_ = editor_->state().subscribe([this, showKeys = std::move(showKeys)](const State& state) {
      showKeys(state);
      const QString description = QString::fromStdString(state.description);
      if (description_->text() != description) description_->setText(description);
      if (!(action_->draft() == state.draft)) action_->setDraft(state.draft);
      problem_->setLine(state.problem ? std::optional(Status::failed) : std::nullopt,
                        state.problem ? std::optional(QString::fromStdString(*state.problem)) : std::nullopt);
      problem_->setVisible(state.problem.has_value());
      setCanSave(editor_->canSave());
    });
  }

 private:
  std::shared_ptr<Editor> editor_;
  HouseTextField* description_;
  ActionEditor* action_;
  StatusSentence* problem_;
  Subscription subscription_;
};

}  // namespace tavelin::app
