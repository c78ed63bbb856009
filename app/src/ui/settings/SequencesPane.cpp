/*
 * Builds the Sequences pane from a toolbar, a binding list and a status line stacked in a fixed
 * column, with the list taking the spare height. Toolbar and list actions go straight to the
 * model. The model's published state comes back through one subscription, which refreshes the
 * toolbar's count and buttons, the list's rows, selection and hover, and the editor sheet.
 */
#include "ui/settings/SequencesPane.hpp"

#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

#include "controllers/settings/SequencesPaneModel.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/BindingToolbar.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/SequenceEditorSheet.hpp"

namespace tavelin::app {
SequencesPane::SequencesPane(std::shared_ptr<SequencesPaneModel> model, Dialogs& dialogs,
                             HotkeyField::Translate translate, QWidget* parent)
    : SettingsPane(qtText(SequencesPaneModel::kLead), Column{.scrolls = false, .spacing = 12}, parent),
      model_(std::move(model)),
      dialogs_(dialogs) {
  // The callbacks capture this reference rather than the shared pointer, so they are valid only
  // while model_ lives.
  SequencesPaneModel& m = *model_;
  toolbar_ = new BindingToolbar(
      {qtText(SequencesPaneModel::kDelete), qtText(SequencesPaneModel::kEdit), qtText(SequencesPaneModel::kAdd)},
      {.remove = [&m] { m.remove(); }, .edit = [&m] { m.edit(); }, .add = [&m] { m.add(); }});
  list_ = new BindingList(
      {.row = {.keysWidth = kKeysWidth, .boldKeysWhenSelected = true, .summaryMaxWidth = kSummaryMaxWidth},
       .empty = qtText(SequencesPaneModel::kEmpty)},
      {.select = [&m](const std::string& id) { m.select(id); },
       .hover = [&m](std::optional<std::string> id) { m.hover(std::move(id)); },
       .open = [&m](const std::string& id) { m.open(id); },
       .key = [&m, translate = std::move(translate)](const QKeyEvent& event) {
         // Without a translator, or for a press it does not read, the key is reported unhandled.
         const auto key = translate ? translate(event) : std::nullopt;
         return key && m.handle(*key);
       }});
  list_->view().setAccessibleName(QStringLiteral("Sequences"));
  status_ = new PaneStatusLine(m.status());
  column().addWidget(toolbar_);
  column().addWidget(list_, 1);
  column().addWidget(status_);

  subscription_ = m.state().subscribe([this](const SequencesPaneModel::State& state) {
    toolbar_->setState(QString::fromStdString(state.count), state.canEditOrDelete);
    std::vector<BindingListModel::Row> rows;
    rows.reserve(state.rows.size());
    for (const auto& row : state.rows) rows.push_back({row.id, row.keys, row.description, row.summary});
    list_->setRows(std::move(rows), state.selection, state.hovered);
    sheet_.show(state.editor, [this](const std::shared_ptr<SequenceEditor>& editor) {
      return new SequenceEditorSheet(this, editor, dialogs_);
    });
  });
}

SequencesPane::~SequencesPane() {
  // Cancelled first so no state arrives while the list is being torn down.
  subscription_.cancel();
  // The list calls its model by reference (the pointer leaving it, even in
  // teardown): it goes before the model does.
  delete list_;
}

SequenceEditorSheet* SequencesPane::sheet() const { return sheet_.sheet(); }

}  // namespace tavelin::app
