/*
 * Builds the editor for a binding's action: a kind picker, one panel of rows per kind, and a hint.
 * Every user change goes through edit, which applies it to a copy of the draft and stops if
 * nothing changed. Otherwise it refreshes and reports the new draft; setDraft refreshes without
 * reporting. refresh is where the pickers, fields, visible panel and hint are all set from draft_.
 */
#include "ui/settings/ActionEditor.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include <tavelin/action.hpp>

#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/Hint.hpp"
#include "ui/settings/LabelledRow.hpp"
#include "ui/settings/ScriptBox.hpp"

namespace tavelin::app {
namespace {

QComboBox* picker(int width) {
  auto* combo = new QComboBox;
  combo->setFixedWidth(width);
  return combo;
}

// No margins, so rows inside a panel line up with the kind row above it.
QWidget* panel(std::initializer_list<QWidget*> rows) {
  auto* widget = new QWidget;
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (QWidget* row : rows) column->addWidget(row);
  return widget;
}

}  // namespace

ActionEditor::ActionEditor(const ActionDraft& draft, Dialogs& dialogs, std::function<void(const ActionDraft&)> changed,
                           QWidget* parent)
    : QWidget(parent),
      draft_(draft),
      model_(dialogs),
      changed_(std::move(changed)),
      windowActions_(window_actions()),
      kinds_(ActionEditorModel::offeredKinds(draft.kind)),
      kind_(picker(180)),
      appOperation_(picker(180)),
      windowAction_(picker(220)),
      appIdentifier_(new HouseTextField(qtText(ActionEditorModel::kApplicationPrompt))),
      choose_(new QPushButton(qtText(ActionEditorModel::kChoose))),
      command_(new HouseTextField(qtText(ActionEditorModel::kCommandPrompt))),
      terminalCommand_(new HouseTextField(qtText(ActionEditorModel::kTerminalPrompt))),
      script_(new ScriptBox([this](const std::string& text) { edit([&](ActionDraft& d) { d.script = text; }); })),
      hint_(new Hint({})) {
  // The picker's items follow kinds_, so a picker index selects from kinds_ by position.
  for (const ActionKind kind : kinds_) kind_->addItem(qtText(rawValue(kind)));
  // Index 0 opens or focuses and index 1 toggles; the handler below stores index == 1 as
  // appToggles.
  appOperation_->addItems({qtText(ActionEditorModel::kOpenOrFocus), qtText(ActionEditorModel::kToggleRecentApps)});
  for (const WindowAction action : windowActions_) windowAction_->addItem(QString::fromStdString(window_action_title(action)));
  HouseSecondaryButtonStyle::apply(*choose_);

  auto* kindRow = new LabelledRow(qtText(ActionEditorModel::kActionLabel), kind_);
  auto* application = new QWidget;
  application->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* applicationRow = new QHBoxLayout(application);
  applicationRow->setContentsMargins(0, 0, 0, 0);
  applicationRow->setSpacing(8);
  applicationRow->addWidget(appIdentifier_, 1);
  applicationRow->addWidget(choose_);
  appIdentifierRow_ = new LabelledRow(qtText(ActionEditorModel::kApplicationLabel), application,
                                      LabelledRow::Alignment::text, appIdentifier_);

  const QString operation = qtText(ActionEditorModel::kOperationLabel);
  const QString command = qtText(ActionEditorModel::kCommandLabel);
  // In the order of the kinds.
  panels_ = {
      panel({new LabelledRow(operation, appOperation_), appIdentifierRow_}),
      panel({new LabelledRow(operation, windowAction_)}),
      panel({new LabelledRow(command, command_)}),
      panel({new LabelledRow(command, terminalCommand_)}),
      panel({new LabelledRow(qtText(ActionEditorModel::kScriptLabel), script_, LabelledRow::Alignment::top)}),
  };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(kindRow);
  for (QWidget* rows : panels_) column->addWidget(rows);
  column->addWidget(hint_);
  // Tab goes through the rows top to bottom, whatever order they were made in.
  QWidget* const order[] = {kind_, appOperation_, appIdentifier_, choose_, windowAction_, command_, terminalCommand_,
                            script_};
  // Links each widget to the next, from the kind picker down to the script box.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }

  // activated fires only on a user's choice, not on refresh's setCurrentIndex, so refreshing never
  // feeds back into edit.
  QObject::connect(kind_, &QComboBox::activated, this, [this](int index) {
    edit([&](ActionDraft& d) { d.kind = kinds_.at(static_cast<std::size_t>(index)); });
  });
  QObject::connect(appOperation_, &QComboBox::activated, this,
                   [this](int index) { edit([&](ActionDraft& d) { d.appToggles = index == 1; }); });
  QObject::connect(windowAction_, &QComboBox::activated, this, [this](int index) {
    edit([&](ActionDraft& d) { d.windowAction = windowActions_.at(static_cast<std::size_t>(index)); });
  });
  appIdentifier_->onTextChange(
      [this](const std::string& text) { edit([&](ActionDraft& d) { d.appIdentifier = text; }); });
  command_->onTextChange([this](const std::string& text) { edit([&](ActionDraft& d) { d.command = text; }); });
  terminalCommand_->onTextChange(
      [this](const std::string& text) { edit([&](ActionDraft& d) { d.terminalCommand = text; }); });
  // chooseApp works on a copy; when it returns false the draft stays untouched and nothing is
  // reported.
  QObject::connect(choose_, &QPushButton::clicked, this, [this] {
    ActionDraft next = draft_;
    if (!model_.chooseApp(next)) return;
    draft_ = std::move(next);
    refresh();
    if (changed_) changed_(draft_);
  });
  // Selects the draft's values and shows only its kind's panel from the start.
  refresh();
}

void ActionEditor::setDraft(const ActionDraft& draft) {
  draft_ = draft;
  refresh();
}

void ActionEditor::edit(const std::function<void(ActionDraft&)>& change) {
  ActionDraft next = draft_;
  change(next);
  // An edit that leaves the draft equal neither refreshes nor reports.
  if (next == draft_) return;
  draft_ = std::move(next);
  refresh();
  if (changed_) changed_(draft_);
}

void ActionEditor::refresh() {
  const auto setText = [](QLineEdit& field, const std::string& text) {
    // Only when it differs, so the caret stays where the user is typing.
    if (field.text().toStdString() != text) field.setText(QString::fromStdString(text));
  };
  // A kind the picker does not list, such as one arriving through setDraft, rebuilds the list from
  // the kinds offered for it.
  if (std::ranges::find(kinds_, draft_.kind) == kinds_.end()) {
    kinds_ = ActionEditorModel::offeredKinds(draft_.kind);
    kind_->clear();
    for (const ActionKind kind : kinds_) kind_->addItem(qtText(rawValue(kind)));
  }
  // The picker index is the kind's position in kinds_.
  kind_->setCurrentIndex(static_cast<int>(std::ranges::find(kinds_, draft_.kind) - kinds_.begin()));
  appOperation_->setCurrentIndex(draft_.appToggles ? 1 : 0);
  const auto window = std::ranges::find(windowActions_, draft_.windowAction);
  // A window action missing from the list shows the first item.
  windowAction_->setCurrentIndex(window == windowActions_.end() ? 0 : static_cast<int>(window - windowActions_.begin()));
  setText(*appIdentifier_, draft_.appIdentifier);
  setText(*command_, draft_.command);
  setText(*terminalCommand_, draft_.terminalCommand);
  script_->setScript(draft_.script);

  // Panel i is shown for allActionKinds[i], so panels_ must follow that order rather than the
  // picker's.
  for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i]->setVisible(allActionKinds[i] == draft_.kind);
  // Toggling recent apps needs no application, so that row hides.
  appIdentifierRow_->setVisible(!draft_.appToggles);
  const std::optional<std::string> hint = ActionEditorModel::hint(draft_);
  hint_->setText(QString::fromStdString(hint.value_or(std::string())));
  // Without a hint the label is emptied and hidden.
  hint_->setVisible(hint.has_value());
}

}  // namespace tavelin::app
