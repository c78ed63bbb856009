#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/ActionEditorModel.hpp"
#include "controllers/settings/BindingDescription.hpp"
#include "controllers/terminal/TerminalLaunch.hpp"
#include "platform/Dialogs.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

// What the pane hands the sheet of one binding it opens.
template <class Binding>
struct BindingEditorHooks {
  // None on success, otherwise the sentence to show.
  using Save = std::function<std::optional<std::string>(const Binding&)>;
  Save save;
  std::function<void()> cancel;
  Dialogs& dialogs;  // the "Choose…" panel
  // How an application given by path is named; the file manager's name when
  // not given.
  ActionDraft::DisplayName displayName;
};

// The sheet that adds or edits one binding, apart from its keys: the
// description, the action, and the store's refusal of the last save, which
// keeps the sheet open with everything typed. The whole binding goes to the
// pane, which answers with the refusal or none. `Kind` adds the keys: their
// part of the state (`KeyState`), `isNew()`, `keysReady()` and `finished()`.
// Main thread only.
template <class Kind, class Binding, class KeyState>
class BindingEditor : public std::enable_shared_from_this<Kind> {
 public:
  static constexpr std::string_view kDescriptionLabel = "Description";
  static constexpr std::string_view kSave = "Save";
  static constexpr std::string_view kCancel = "Cancel";

  using Hooks = BindingEditorHooks<Binding>;
  using Save = typename Hooks::Save;

  struct State : KeyState {
    std::string description;
    ActionDraft draft;
    std::optional<std::string> problem;
    bool operator==(const State&) const = default;
  };

  Published<State>& state() { return state_; }
  const Published<State>& state() const { return state_; }

  void setDescription(std::string description) {
    update([&](State& state) { state.description = std::move(description); });
  }
  // A new draft from the action editor; an empty description takes the
  // suggestion when the kind, window action or application changed.
  void setDraft(ActionDraft draft) {
    update([&](State& state) {
      BindingDescription::adoptSuggestion(state.description, state.draft, draft, hooks_.displayName);
      state.draft = std::move(draft);
    });
  }
  // "Choose…".
  void chooseApp() {
    ActionDraft draft = state_.value().draft;
    if (ActionEditorModel(hooks_.dialogs).chooseApp(draft)) setDraft(std::move(draft));
  }

  std::string_view title() const { return kind().isNew() ? Kind::kNewTitle : Kind::kEditTitle; }
  std::string_view windowTitle() const { return kind().isNew() ? Kind::kNewWindowTitle : Kind::kEditWindowTitle; }
  std::string resolvedDescription() const {
    const State& state = state_.value();
    return BindingDescription::resolved(state.description, state.draft, hooks_.displayName);
  }
  bool canSave() const {
    return kind().keysReady() && !resolvedDescription().empty() && state_.value().draft.action().has_value();
  }

  // "Save", or Return: nothing unless it can save.
  void save() {
    if (!canSave()) return;
    // The pane may close the sheet, and drop this editor, while it saves.
    const auto keep = this->shared_from_this();
    auto problem = hooks_.save(kind().finished());
    update([&](State& next) { next.problem = std::move(problem); });
  }
  // "Cancel", or Escape.
  void cancel() {
    if (hooks_.cancel) hooks_.cancel();
  }

 protected:
  BindingEditor(const Binding& opened, KeyState keys, Hooks hooks) : hooks_(std::move(hooks)) {
    if (!hooks_.displayName) hooks_.displayName = displayNameAtPath;
    State initial;
    static_cast<KeyState&>(initial) = std::move(keys);
    initial.description = opened.description;
    initial.draft = ActionDraft(opened.action);
    state_.set(std::move(initial));
  }

  void update(const std::function<void(State&)>& change) {
    State next = state_.value();
    change(next);
    if (next != state_.value()) state_.set(std::move(next));
  }

 private:
  const Kind& kind() const { return static_cast<const Kind&>(*this); }

  Hooks hooks_;
  Published<State> state_;
};

}  // namespace tavelin::app
