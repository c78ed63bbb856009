/*
 * Builds the Global keys pane as a fixed column of toolbar, conflicts card, stretching binding
 * list and status line, each wired straight to the pane model's actions. One subscription to the
 * model's state redraws all four and opens or closes the editor sheet for whichever editor the
 * state carries. The destructor cancels that subscription before deleting the list.
 */
#include "ui/settings/GlobalKeysPane.hpp"

#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/BindingToolbar.hpp"
#include "ui/settings/ConflictsPanel.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/GlobalKeyEditorSheet.hpp"

namespace tavelin::app {
GlobalKeysPane::GlobalKeysPane(std::shared_ptr<GlobalKeysPaneModel> model, Dialogs& dialogs,
                             HotkeyField::Translate translate, QWidget* parent)
    : SettingsPane(qtText(GlobalKeysPaneModel::kLead), Column{.scrolls = false, .spacing = 12}, parent),
      model_(std::move(model)),
      dialogs_(dialogs),
      translate_(translate) {
  // The callbacks below capture the model by reference; model_ keeps it alive for the pane's life.
  GlobalKeysPaneModel& m = *model_;
  toolbar_ = new BindingToolbar(
      {qtText(GlobalKeysPaneModel::kDelete), qtText(GlobalKeysPaneModel::kEdit), qtText(GlobalKeysPaneModel::kAdd)},
      {.remove = [&m] { m.remove(); }, .edit = [&m] { m.edit(); }, .add = [&m] { m.add(); }});
  list_ = new BindingList(
      {.row = {.keysWidth = kChordWidth, .boldKeysWhenSelected = false, .summaryMaxWidth = kSummaryMaxWidth},
       .empty = qtText(GlobalKeysPaneModel::kEmpty),
       .emptyMaxWidth = kEmptyMaxWidth},
      {.select = [&m](const std::string& id) { m.select(id); },
       .hover = [&m](std::optional<std::string> id) { m.hover(std::move(id)); },
       .open = [&m](const std::string& id) { m.open(id); },
       .key = [&m, translate = std::move(translate)](const QKeyEvent& event) {
         // A missing translator, or a press it cannot map, yields false without reaching the
         // model.
         const auto key = translate ? translate(event) : std::nullopt;
         return key && m.handle(*key);
       }});
  list_->view().setAccessibleName(QStringLiteral("Global keys"));
  status_ = new PaneStatusLine(m.status());
  conflicts_ = new ConflictsPanel;
  column().addWidget(toolbar_);
  column().addWidget(conflicts_);
  // Stretch 1 gives the list all the height the other three leave.
  column().addWidget(list_, 1);
  column().addWidget(status_);

  subscription_ = m.state().subscribe([this](const GlobalKeysPaneModel::State& state) {
    toolbar_->setState(QString::fromStdString(state.count), state.canEditOrDelete);
    conflicts_->setSentences(state.conflicts);
    std::vector<BindingListModel::Row> rows;
    rows.reserve(state.rows.size());
    for (const auto& row : state.rows) rows.push_back({row.id, row.chord, row.description, row.summary});
    list_->setRows(std::move(rows), state.selection, state.hovered);
    // The slot ignores an unchanged editor, so a sheet is built only when the state names a new
    // one.
    sheet_.show(state.editor, [this](const std::shared_ptr<GlobalKeyEditor>& editor) {
      return new GlobalKeyEditorSheet(this, editor, dialogs_, translate_);
    });
  });
}

GlobalKeysPane::~GlobalKeysPane() {
  subscription_.cancel();
  // The list calls its model by reference (the pointer leaving it, even in
  // teardown): it goes before the model does.
  delete list_;
}

GlobalKeyEditorSheet* GlobalKeysPane::sheet() const { return sheet_.sheet(); }

}  // namespace tavelin::app
