#include "controllers/settings/SequencesPaneModel.hpp"

#include <algorithm>
#include <utility>

#include <tavelin/action.hpp>
#include <tavelin/lib.hpp>
#include <tavelin/text.hpp>

#include "controllers/settings/ApplicationNames.hpp"
#include "controllers/settings/BindingListKeys.hpp"
#include "controllers/settings/PaneChange.hpp"
#include "runtime/Core.hpp"

namespace tavelin::app {

SequencesPaneModel::SequencesPaneModel(Dependencies dependencies) : d_(std::move(dependencies)), status_(d_.main) {}

std::shared_ptr<SequencesPaneModel> SequencesPaneModel::make(Dependencies dependencies) {
  auto model = std::make_shared<SequencesPaneModel>(std::move(dependencies));
  model->settingsSubscription_ = model->d_.core.published().subscribe<SequencesPaneModel>(
      model, [](SequencesPaneModel& self, const Settings&) { self.refresh(); });
  return model;
}

std::string SequencesPaneModel::spacedKeys(std::string_view keys) {
  std::string spaced;
  std::size_t pos = 0;
  while (pos < keys.size()) {
    const std::size_t start = pos;
    (void)text::decode(keys, pos);
    if (!spaced.empty()) spaced += ' ';
    spaced += keys.substr(start, pos - start);
  }
  return spaced;
}

void SequencesPaneModel::refresh() {
  const auto& sequences = d_.core.settings().sequences;
  State next;
  next.count = std::to_string(sequences.size()) + std::string(kBound);
  for (const KeySequence& sequence : sequences) {
    next.rows.push_back({.id = sequence.id,
                         .keys = spacedKeys(sequence.keys),
                         .description = sequence.description,
                         .summary = shownSummary(sequence.action, d_.displayName),
                         .selected = selection_ == sequence.id,
                         .hovered = hovered_ == sequence.id});
  }
  next.selection = selection_;
  next.hovered = hovered_;
  next.canEditOrDelete = selected().has_value();
  next.editor = editor_;
  if (next != state_.value()) state_.set(std::move(next));
}

std::optional<KeySequence> SequencesPaneModel::selected() const {
  if (!selection_) return std::nullopt;
  const auto& sequences = d_.core.settings().sequences;
  const auto found = std::ranges::find(sequences, *selection_, &KeySequence::id);
  if (found == sequences.end()) return std::nullopt;
  return *found;
}

void SequencesPaneModel::setSelection(std::optional<std::string> id) {
  selection_ = std::move(id);
  refresh();
}

void SequencesPaneModel::select(const std::string& id) { setSelection(id); }

void SequencesPaneModel::hover(std::optional<std::string> id) {
  hovered_ = std::move(id);
  refresh();
}

void SequencesPaneModel::open(const std::string& id) {
  setSelection(id);
  if (auto sequence = selected()) openEditor(std::move(*sequence));
}

void SequencesPaneModel::add() {
  openEditor({.id = new_identifier(),
              .keys = "",
              .description = "",
              .action = KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}});
}

void SequencesPaneModel::edit() {
  if (auto sequence = selected()) openEditor(std::move(*sequence));
}

void SequencesPaneModel::openEditor(KeySequence sequence) {
  std::weak_ptr<SequencesPaneModel> weak = weak_from_this();
  editor_ = SequenceEditor::make({.sequence = std::move(sequence),
                                  .save = [weak](const KeySequence& finished) -> std::optional<std::string> {
                                    auto self = weak.lock();
                                    if (!self) return std::nullopt;
                                    return self->save(finished);
                                  },
                                  .cancel =
                                      [weak] {
                                        if (auto self = weak.lock()) {
                                          self->editor_.reset();
                                          self->refresh();
                                        }
                                      },
                                  .dialogs = d_.dialogs,
                                  .displayName = d_.displayName});
  refresh();
}

std::optional<std::string> SequencesPaneModel::save(const KeySequence& sequence) {
  // A refusal goes back to the sheet, which stays open; the log has it.
  if (auto refusal = adoptChange(d_.core, d_.core.store().upsert_sequence(sequence))) return refusal;
  status_.say(Status::ran, sequence.keys + std::string(kBetween) + sequence.description, PaneStatus::successLinger);
  editor_.reset();
  refresh();
  return std::nullopt;
}

void SequencesPaneModel::remove() {
  const auto sequence = selected();
  if (!sequence) return;
  const bool confirmed = d_.dialogs.confirm({.title = std::string(kDeleteTitleHead) + sequence->description + "?",
                                             .message = sequence->keys + std::string(kDeleteMessageTail),
                                             .destructiveButton = std::string(kDelete)});
  if (!confirmed) return;
  // The selection stays: its id is gone, so nothing is selected any more.
  adoptChange(d_.core, d_.core.store().remove_sequence(sequence->id), status_,
              std::string(kDeleted) + sequence->keys + ".");
  refresh();
}

bool SequencesPaneModel::handle(const KeyEvent& event) {
  std::vector<std::string> ids;
  for (const KeySequence& sequence : d_.core.settings().sequences) ids.push_back(sequence.id);
  return BindingListKeys::handle(event, ids, selection_,
                                 {.select = [this](std::string id) { setSelection(std::move(id)); },
                                  .edit = [this] { edit(); },
                                  .remove = [this] { remove(); }});
}

}  // namespace tavelin::app
