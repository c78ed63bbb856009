/*
 * Assembles a binding pane for its model: toolbar, conflicts panel, list and status line go into
 * the column in that order, each wired to call the model. One subscription to the model's state
 * redraws all of them and passes the state's editor to the sheet slot, along with a factory for
 * View's sheet. The template is instantiated here for the sequences and global keys views.
 */
#include "ui/settings/BindingPane.hpp"

#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

#include "ui/QtText.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/BindingToolbar.hpp"
#include "ui/settings/ConflictsPanel.hpp"
#include "ui/settings/GlobalKeysPane.hpp"
#include "ui/settings/PaneStatusLine.hpp"
#include "ui/settings/SequencesPane.hpp"

namespace tavelin::app {

template <class View>
BindingPane<View>::BindingPane(std::shared_ptr<Model> model, Dialogs& dialogs, HotkeyField::Translate translate,
                               QWidget* parent)
    : SettingsPane(qtText(Model::kLead), Column{.scrolls = false, .spacing = 12}, parent),
      model_(std::move(model)),
      dialogs_(dialogs),
      translate_(std::move(translate)) {
  // The lambdas below hold `m` by reference; the pane keeps the model alive through `model_` and
  // deletes the list before the model in its destructor.
  Model& m = *model_;
  toolbar_ = new BindingToolbar({qtText(Model::kDelete), qtText(Model::kEdit), qtText(Model::kAdd)},
                                {.remove = [&m] { m.remove(); }, .edit = [&m] { m.edit(); }, .add = [&m] { m.add(); }});
  list_ = new BindingList(View::listLook(),
                          {.select = [&m](const std::string& id) { m.select(id); },
                           .hover = [&m](std::optional<std::string> id) { m.hover(std::move(id)); },
                           .open = [&m](const std::string& id) { m.open(id); },
                           .key = [&m, translate = translate_](const QKeyEvent& event) {
                             const auto key = translate ? translate(event) : std::nullopt;
                             return key && m.handle(*key);
                           }});
  list_->view().setAccessibleName(View::listName());
  status_ = new PaneStatusLine(m.status());
  conflicts_ = new ConflictsPanel;
  column().addWidget(toolbar_);
  column().addWidget(conflicts_);
  // The list takes all the column height the other rows leave.
  column().addWidget(list_, 1);
  column().addWidget(status_);

  subscription_ = m.state().subscribe([this](const typename Model::State& state) {
    toolbar_->setState(QString::fromStdString(state.count), state.canEditOrDelete);
    conflicts_->setSentences(state.conflicts);
    std::vector<BindingListModel::Row> rows;
    rows.reserve(state.rows.size());
    // The model's rows are copied into the list's own row type field by field.
    for (const auto& row : state.rows) rows.push_back({row.id, row.keys, row.description, row.summary});
    list_->setRows(std::move(rows), state.selection, state.hovered);
    sheet_.show(state.editor, [this](const std::shared_ptr<typename Model::Editor>& editor) {
      // The factory builds View's sheet with this pane as its parent and the same dialogs and
      // translate.
      return View::makeSheet(this, editor, dialogs_, translate_);
    });
  });
}

template <class View>
BindingPane<View>::~BindingPane() {
  // Cancelled first, so no state update reaches the widgets while they are being destroyed.
  subscription_.cancel();
  // The list calls its model by reference (the pointer leaving it, even in
  // teardown): it goes before the model does.
  delete list_;
}

// The template's members are defined in this file, so each view it serves must be instantiated
// here.
template class BindingPane<SequencesView>;
template class BindingPane<GlobalKeysView>;

}  // namespace tavelin::app
