#include "controllers/settings/GlobalKeysPaneModel.hpp"

#include <algorithm>
#include <utility>

#include <tavelin/action.hpp>
#include <tavelin/keys.hpp>
#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/ApplicationNames.hpp"
#include "controllers/settings/BindingListKeys.hpp"
#include "controllers/settings/PaneChange.hpp"
#include "runtime/Core.hpp"
#include "runtime/ChordText.hpp"

namespace tavelin::app {

GlobalKeysPaneModel::GlobalKeysPaneModel(Dependencies dependencies) : d_(std::move(dependencies)), status_(d_.main) {}

std::shared_ptr<GlobalKeysPaneModel> GlobalKeysPaneModel::make(Dependencies dependencies) {
  auto model = std::make_shared<GlobalKeysPaneModel>(std::move(dependencies));
  model->settingsSubscription_ = model->d_.core.published().subscribe<GlobalKeysPaneModel>(
      model, [](GlobalKeysPaneModel& self, const Settings&) { self.refresh(); });
  model->conflictsSubscription_ = model->d_.hotkeys.conflicts().subscribe<GlobalKeysPaneModel>(
      model, [](GlobalKeysPaneModel& self, const std::vector<std::string>&) { self.refresh(); });
  return model;
}

void GlobalKeysPaneModel::refresh() {
  const auto& keys = d_.core.settings().global_keys;
  State next;
  next.count = std::to_string(keys.size()) + std::string(kBound);
  next.conflicts = d_.hotkeys.conflicts().value();
  for (const GlobalKey& key : keys) {
    next.rows.push_back({.id = key.id,
                         .chord = chordText(key.key_code, key.modifiers),
                         .description = key.description,
                         .summary = shownSummary(key.action, d_.displayName),
                         .selected = selection_ == key.id,
                         .hovered = hovered_ == key.id});
  }
  next.selection = selection_;
  next.hovered = hovered_;
  next.canEditOrDelete = selected().has_value();
  next.editor = editor_;
  if (next != state_.value()) state_.set(std::move(next));
}

std::optional<GlobalKey> GlobalKeysPaneModel::selected() const {
  if (!selection_) return std::nullopt;
  const auto& keys = d_.core.settings().global_keys;
  const auto found = std::ranges::find(keys, *selection_, &GlobalKey::id);
  if (found == keys.end()) return std::nullopt;
  return *found;
}

void GlobalKeysPaneModel::setSelection(std::optional<std::string> id) {
  selection_ = std::move(id);
  refresh();
}

void GlobalKeysPaneModel::select(const std::string& id) { setSelection(id); }

void GlobalKeysPaneModel::hover(std::optional<std::string> id) {
  hovered_ = std::move(id);
  refresh();
}

void GlobalKeysPaneModel::open(const std::string& id) {
  setSelection(id);
  if (auto key = selected()) openEditor(std::move(*key));
}

void GlobalKeysPaneModel::add() {
  // No chord yet: key code 0 and no modifiers.
  openEditor({.id = new_identifier(),
              .key_code = 0,
              .modifiers = 0,
              .description = "",
              .action = KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}});
}

void GlobalKeysPaneModel::edit() {
  if (auto key = selected()) openEditor(std::move(*key));
}

void GlobalKeysPaneModel::openEditor(GlobalKey key) {
  std::weak_ptr<GlobalKeysPaneModel> weak = weak_from_this();
  editor_ = GlobalKeyEditor::make({.key = std::move(key),
                                   .save = [weak](const GlobalKey& finished) -> std::optional<std::string> {
                                     auto self = weak.lock();
                                     if (!self) return std::nullopt;
                                     return self->save(finished);
                                   },
                                   .cancel =
                                       [weak] {
                                         if (auto self = weak.lock()) self->closeEditor();
                                       },
                                   .dialogs = d_.dialogs,
                                   .keyMonitors = d_.keyMonitors,
                                   .core = d_.core,
                                   .hotkeys = d_.hotkeys,
                                   .displayName = d_.displayName});
  refresh();
}

void GlobalKeysPaneModel::closeEditor() {
  editor_.reset();
  refresh();
}

std::optional<std::string> GlobalKeysPaneModel::save(const GlobalKey& key) {
  // A refusal goes back to the sheet, which stays open; the log has it. A
  // chord the system then refuses to register still saves: it shows among
  // the conflicts after the registration pass.
  if (auto refusal = adoptChange(d_.core, d_.core.store().upsert_global_key(key))) return refusal;
  status_.say(Status::ran, chordText(key.key_code, key.modifiers) + std::string(kBetween) + key.description,
              PaneStatus::successLinger);
  closeEditor();
  return std::nullopt;
}

void GlobalKeysPaneModel::remove() {
  const auto key = selected();
  if (!key) return;
  const bool confirmed = d_.dialogs.confirm({.title = std::string(kDeleteTitleHead) + key->description + "?",
                                             .message = "",
                                             .destructiveButton = std::string(kDelete)});
  if (!confirmed) return;
  // The selection stays: its id is gone, so nothing is selected any more.
  adoptChange(d_.core, d_.core.store().remove_global_key(key->id), status_,
              std::string(kDeleted) + chordText(key->key_code, key->modifiers) + ".");
  refresh();
}

bool GlobalKeysPaneModel::handle(const KeyEvent& event) {
  std::vector<std::string> ids;
  for (const GlobalKey& key : d_.core.settings().global_keys) ids.push_back(key.id);
  return BindingListKeys::handle(event, ids, selection_,
                                 {.select = [this](std::string id) { setSelection(std::move(id)); },
                                  .edit = [this] { edit(); },
                                  .remove = [this] { remove(); }});
}

}  // namespace tavelin::app
