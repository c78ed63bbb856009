/*
 * Implements the binding pane for the two kinds built at the end of this file. Each user step
 * changes a private field (selection, hover or editor) or the store, and refresh then rebuilds the
 * whole State from the core's settings. The rebuilt State is published only when it differs from
 * the current one. The pane subscribes to the settings and, where the kind has them, to the
 * refused chords, so store changes made elsewhere refresh the rows too. The editor sheet reaches
 * back only through weak hooks, so the sheet does not keep a closed pane alive.
 */
#include "controllers/settings/BindingPaneModel.hpp"

#include <algorithm>
#include <utility>

#include "controllers/settings/ApplicationNames.hpp"
#include "controllers/settings/BindingListKeys.hpp"
#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "controllers/settings/PaneChange.hpp"
#include "controllers/settings/SequencesPaneModel.hpp"
#include "runtime/Core.hpp"

namespace tavelin::app {

template <class Kind>
BindingPaneModel<Kind>::BindingPaneModel(Dependencies dependencies)
    : deps_(std::move(dependencies)), status_(deps_.main) {}

template <class Kind>
std::shared_ptr<BindingPaneModel<Kind>> BindingPaneModel<Kind>::make(Dependencies dependencies) {
  // Use make, not the bare constructor: the subscriptions and the editor hooks need the model to
  // be owned by a shared_ptr, and weak_from_this is empty otherwise.
  auto model = std::make_shared<BindingPaneModel>(std::move(dependencies));
  model->settingsSubscription_ = model->deps_.core.published().template subscribe<BindingPaneModel>(
      model, [](BindingPaneModel& self, const Settings&) { self.refresh(); });
  // A kind without registration returns null here. It then gets no second subscription, and
  // State.conflicts stays empty.
  if (auto* refused = Kind::conflicts(model->deps_)) {
    model->conflictsSubscription_ = refused->template subscribe<BindingPaneModel>(
        model, [](BindingPaneModel& self, const std::vector<std::string>&) { self.refresh(); });
  }
  return model;
}

template <class Kind>
void BindingPaneModel<Kind>::refresh() {
  const auto& bindings = Kind::listed(deps_.core.settings());
  State next;
  // For example, 17 bindings give "17 bound".
  next.count = std::to_string(bindings.size()) + std::string(kBound);
  if (auto* refused = Kind::conflicts(deps_)) next.conflicts = refused->value();
  for (const Binding& binding : bindings) {
    next.rows.push_back({.id = binding.id,
                         .keys = Kind::shownKeys(binding),
                         .description = binding.description,
                         .summary = shownSummary(binding.action, deps_.displayName),
                         .selected = selection_ == binding.id,
                         .hovered = hovered_ == binding.id});
  }
  next.selection = selection_;
  next.hovered = hovered_;
  // Based on finding the binding, not only on selection_, so a selection whose binding was deleted
  // disables Edit and Delete.
  next.canEditOrDelete = selected().has_value();
  next.editor = editor_;
  // An equal state is not published again, so views redraw only on a real change.
  if (next != state_.value()) state_.set(std::move(next));
}

template <class Kind>
auto BindingPaneModel<Kind>::selected() const -> std::optional<Binding> {
  if (!selection_) return std::nullopt;
  const auto& bindings = Kind::listed(deps_.core.settings());
  // Looked up by id on each call. The copy returned lets the editor keep the binding even after
  // the settings change.
  const auto found = std::ranges::find(bindings, *selection_, &Binding::id);
  if (found == bindings.end()) return std::nullopt;
  return *found;
}

template <class Kind>
void BindingPaneModel<Kind>::setSelection(std::optional<std::string> id) {
  selection_ = std::move(id);
  refresh();
}

template <class Kind>
void BindingPaneModel<Kind>::select(const std::string& id) {
  setSelection(id);
}

template <class Kind>
void BindingPaneModel<Kind>::hover(std::optional<std::string> id) {
  hovered_ = std::move(id);
  refresh();
}

template <class Kind>
void BindingPaneModel<Kind>::open(const std::string& id) {
  setSelection(id);
  edit();
}

template <class Kind>
void BindingPaneModel<Kind>::add() {
  openEditor(Kind::blank());
}

template <class Kind>
void BindingPaneModel<Kind>::edit() {
  // Does nothing while no live binding is selected.
  if (auto binding = selected()) openEditor(std::move(*binding));
}

template <class Kind>
void BindingPaneModel<Kind>::openEditor(Binding binding) {
  // The hooks capture a weak pointer because editor_ holds the hooks. A strong capture would make
  // the pane and its sheet own each other.
  std::weak_ptr<BindingPaneModel> weak = this->weak_from_this();
  editor_ = Kind::makeEditor(deps_, std::move(binding),
                             {.save = [weak](const Binding& finished) -> std::optional<std::string> {
                                auto self = weak.lock();
                                // With the pane gone, the save reports no refusal and stores
                                // nothing.
                                if (!self) return std::nullopt;
                                return self->save(finished);
                              },
                              .cancel =
                                  [weak] {
                                    if (auto self = weak.lock()) self->closeEditor();
                                  },
                              .dialogs = deps_.dialogs,
                              .displayName = deps_.displayName});
  refresh();
}

template <class Kind>
void BindingPaneModel<Kind>::closeEditor() {
  editor_.reset();
  refresh();
}

template <class Kind>
std::optional<std::string> BindingPaneModel<Kind>::save(const Binding& binding) {
  // A refusal returns at once, so the sheet stays open to show it, and the success line and the
  // close below are skipped.
  if (auto refusal = adoptChange(deps_.core, Kind::upsert(deps_.core.store(), binding))) return refusal;
  // For example, the keys "w h" and the description "Open browser" give "w h · Open browser".
  status_.say(Status::ran, Kind::keysText(binding) + std::string(kBetween) + binding.description,
              PaneStatus::successLinger);
  // Closing drops editor_ while the editor is still inside its own save. The editor keeps itself
  // alive through that with shared_from_this.
  closeEditor();
  return std::nullopt;
}

template <class Kind>
void BindingPaneModel<Kind>::remove() {
  const auto binding = selected();
  if (!binding) return;
  // For example, a binding described "Open browser" gets the title "Delete Open browser?".
  const bool confirmed = deps_.dialogs.confirm({.title = std::string(kDeleteTitleHead) + binding->description + "?",
                                                .message = Kind::deleteMessage(*binding),
                                                .destructiveButton = std::string(kDelete)});
  if (!confirmed) return;
  // The selection stays: its id is gone, so nothing is selected any more.
  adoptChange(deps_.core, Kind::erase(deps_.core.store(), binding->id), status_,
              std::string(kDeleted) + Kind::keysText(*binding) + ".");
  // Refreshes whatever the erase returned, so Edit and Delete turn off once the selected id is
  // gone.
  refresh();
}

template <class Kind>
bool BindingPaneModel<Kind>::handle(const KeyEvent& event) {
  // Ids are read from the settings on every key, so the arrows follow the list as it is stored
  // now.
  std::vector<std::string> ids;
  for (const Binding& binding : Kind::listed(deps_.core.settings())) ids.push_back(binding.id);
  return BindingListKeys::handle(event, ids, selection_,
                                 {.select = [this](std::string id) { setSelection(std::move(id)); },
                                  .edit = [this] { edit(); },
                                  .remove = [this] { remove(); }});
}

// The member definitions live only in this file, so the template exists for these two kinds alone.
template class BindingPaneModel<SequenceBindings>;
template class BindingPaneModel<GlobalKeyBindings>;

}  // namespace tavelin::app
