/*
 * Runs the General pane: the activation hotkey, the main window size, the login item, layout and
 * theme, and the settings file's reveal, reload, export, import, clear-bindings and reset actions.
 * Each store edit goes through change, which passes the result, the pane status and a success
 * sentence to adoptChange. make connects the hotkey recorder and three subscriptions, so published
 * settings, activation problems and the login state flow into the fields and State. When the store
 * refuses a hotkey or a size, load runs again from the core's settings, so the fields show what is
 * still in force.
 */
#include "controllers/settings/GeneralPaneModel.hpp"

#include <ctime>
#include <filesystem>

#include <tavelin/keys.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/settings/FileReveal.hpp"
#include "controllers/settings/PaneChange.hpp"
#include "controllers/settings/WindowSizeText.hpp"
#include "runtime/Core.hpp"
#include "runtime/Log.hpp"
#include "runtime/ChordText.hpp"

namespace tavelin::app {
namespace {

// Sentences show only the file name. For example, "/tmp/a/Tavelin.json" gives "Tavelin.json".
std::string lastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The counts come from the given settings, with the kSequences and kGlobalKeys constants after
// each number and `between` joining the two halves.
std::string bindingCounts(const Settings& settings, std::string_view between) {
  return std::to_string(settings.sequences.size()) + std::string(GeneralPaneModel::kSequences) + std::string(between) +
         std::to_string(settings.global_keys.size()) + std::string(GeneralPaneModel::kGlobalKeys);
}

template <class Value, std::size_t N>
std::string_view hintOf(const std::array<GeneralPaneModel::Option<Value>, N>& options, Value value) {
  for (const auto& option : options) {
    if (option.value == value) return option.hint;
  }
  // A value missing from the options gives an empty hint.
  return "";
}

}  // namespace

GeneralPaneModel::GeneralPaneModel(Dependencies dependencies) : deps_(std::move(dependencies)), status_(deps_.main) {}

std::shared_ptr<GeneralPaneModel> GeneralPaneModel::make(Dependencies dependencies) {
  auto model = std::make_shared<GeneralPaneModel>(std::move(dependencies));
  // The recorder's callback holds only this weak pointer, so it does nothing once the model is
  // gone.
  std::weak_ptr<GeneralPaneModel> weak = model;
  // Built before any subscription, because load and the activation-problem callback use
  // hotkeyField_ without checking it.
  model->hotkeyField_ = HotkeyRecorder::make({.keyMonitors = model->deps_.keyMonitors,
                                              .core = model->deps_.core,
                                              .hotkeys = model->deps_.hotkeys,
                                              .suspendsActivation = true,
                                              .recorded = [weak](std::uint32_t keyCode, std::uint32_t modifiers) {
                                                if (auto self = weak.lock()) self->saveHotkey(keyCode, modifiers);
                                              }});
  model->settingsSubscription_ = model->deps_.core.published().subscribe<GeneralPaneModel>(
      weak, [](GeneralPaneModel& self, const Settings& settings) { self.load(settings); });
  // A chord that could not be had stays told under the field until one that
  // works is registered.
  model->chordProblemSubscription_ = model->deps_.hotkeys.activationProblem().subscribe<GeneralPaneModel>(
      weak, [](GeneralPaneModel& self, const std::optional<ActivationProblem>& problem) {
        // None clears the standing sentence once a working chord is registered.
        self.hotkeyField_->setStandingProblem(problem ? std::optional(problem->fieldSentence()) : std::nullopt);
      });
  model->loginSubscription_ = model->deps_.login.enabled().subscribe<GeneralPaneModel>(
      weak,
      [](GeneralPaneModel& self, const bool& on) { self.update([on](State& state) { state.loginEnabled = on; }); });
  return model;
}

// Publishes only when the change made a difference.
void GeneralPaneModel::update(const std::function<void(State&)>& change) {
  State next = state_.value();
  change(next);
  if (next != state_.value()) state_.set(std::move(next));
}

void GeneralPaneModel::load(const Settings& settings) {
  const Hotkey& chord = settings.activation_hotkey;
  hotkeyField_->setChord(chord.key_code, chord.modifiers);

  const WindowSize size = settings.main_window;
  const auto width = WindowSizeText::show(size.width);
  const auto height = WindowSizeText::show(size.height);
  // The size fields are refreshed even when unchanged, over what was typed.
  State next = state_.value();
  next.width = width.value_or("");
  next.height = height.value_or("");
  next.viewType = settings.view_type;
  next.appearance = settings.appearance;
  state_.set(std::move(next));
  // A hand-edited size no whole number holds: the fields stay empty, and
  // the user hears why once per such size.
  if ((!width || !height) && loadedSize_ != size) {
    status_.say(Status::failed, std::string(kStoredSizeOutOfRange), PaneStatus::refusalLinger);
  }
  loadedSize_ = size;
}

std::optional<std::string> GeneralPaneModel::change(Store::Result result, std::optional<std::string> success) {
  return adoptChange(deps_.core, std::move(result), status_, std::move(success));
}

void GeneralPaneModel::saveHotkey(std::uint32_t keyCode, std::uint32_t modifiers) {
  const Hotkey chord{keyCode, modifiers};
  // The chord in force, recorded again: nothing to save or say.
  if (chord == deps_.core.settings().activation_hotkey) return;
  // The success sentence names the new chord through chordText and is built before the store's
  // answer is known.
  const auto refusal = change(deps_.core.store().set_activation_hotkey(chord),
                              std::string(kActivationIsNow) + chordText(keyCode, modifiers) + ".");
  // The field goes back to the chord still in force.
  if (refusal) load(deps_.core.settings());
}

void GeneralPaneModel::setWidth(std::string text) {
  update([&](State& state) { state.width = std::move(text); });
}

void GeneralPaneModel::setHeight(std::string text) {
  update([&](State& state) { state.height = std::move(text); });
}

void GeneralPaneModel::applySize() {
  const auto width = WindowSizeText::read(state_.value().width);
  const auto height = WindowSizeText::read(state_.value().height);
  if (!width.value || !height.value) {
    // When both fields fail, "not numbers" wins if either side is not a number. For example, the
    // width "abc" with an out-of-range height reports kNotNumbers.
    const bool text =
        width.refusal == WindowSizeText::Refusal::notANumber || height.refusal == WindowSizeText::Refusal::notANumber;
    status_.say(Status::failed, std::string(text ? kNotNumbers : kOutOfRange), sizeRefusalLinger);
    return;
  }
  const WindowSize size{*width.value, *height.value};
  const auto refusal =
      change(deps_.core.store().set_main_window(size), std::string(kWindowIsNow) + *WindowSizeText::show(size.width) +
                                                        std::string(kTimes) + *WindowSizeText::show(size.height) + ".");
  // The fields go back to the size still in force.
  if (refusal) load(deps_.core.settings());
}

std::string GeneralPaneModel::sizeHint() {
  // The minimum comes from the core. A side that WindowSizeText cannot show is left empty in the
  // hint.
  const WindowSize minimum = minimum_main_window();
  return std::string(kAtLeast) + WindowSizeText::show(minimum.width).value_or("") + std::string(kTimes) +
         WindowSizeText::show(minimum.height).value_or("") + ".";
}

void GeneralPaneModel::setLogin(bool on) {
  // set returns a failure sentence or none. The toggle's checked state comes only from the login
  // subscription, not from this call.
  if (auto failure = deps_.login.set(on)) {
    status_.say(Status::failed, std::move(*failure), PaneStatus::refusalLinger);
    return;
  }
  status_.say(Status::ran, std::string(on ? kLoginOn : kLoginOff), PaneStatus::successLinger);
}

void GeneralPaneModel::setViewType(ViewType viewType) {
  // Choosing the layout already in force makes no store call.
  if (viewType == deps_.core.settings().view_type) return;
  change(deps_.core.store().set_view_type(viewType), std::nullopt);
}

std::string_view GeneralPaneModel::layoutHint(ViewType viewType) { return hintOf(layoutOptions, viewType); }

void GeneralPaneModel::setAppearance(Appearance appearance) {
  // Choosing the theme already in force makes no store call.
  if (appearance == deps_.core.settings().appearance) return;
  change(deps_.core.store().set_appearance(appearance), std::nullopt);
}

std::string_view GeneralPaneModel::themeHint(Appearance appearance) { return hintOf(themeOptions, appearance); }

std::string GeneralPaneModel::filePath() const { return deps_.core.store().path(); }

std::optional<std::string> GeneralPaneModel::recoveredLine() const {
  const auto& movedTo = deps_.core.recoveredFrom();
  // Gives a line only after the core has moved an unreadable file aside. The line names the moved
  // file by its last part.
  if (!movedTo) return std::nullopt;
  return std::string(kRecoveredHead) + lastComponent(*movedTo) + std::string(kRecoveredTail);
}

void GeneralPaneModel::reveal() {
  // This aliasing shared_ptr points at status_ but shares the model's ownership, so the weak
  // pointer that revealFile keeps expires together with the model.
  revealFile(deps_.workspace, deps_.main, filePath(), std::shared_ptr<PaneStatus>(shared_from_this(), &status_));
}

void GeneralPaneModel::reload() {
  // The core logs a refusal itself.
  const auto reloaded = deps_.core.reload();
  if (!reloaded) {
    status_.say(Status::failed, humanMessage(reloaded.error()), PaneStatus::refusalLinger);
    return;
  }
  // The counts come from the settings the reload returned, not from those in force before it.
  status_.say(Status::ran, std::string(kReloaded) + bindingCounts(*reloaded, " · ") + ".", PaneStatus::successLinger);
}

std::string GeneralPaneModel::exportName(std::chrono::system_clock::time_point when) {
  const std::time_t clock = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // A failed conversion falls back to a zero-filled tm, so strftime never reads an uninitialised
  // one.
  if (::localtime_r(&clock, &local) == nullptr) local = std::tm{};
  char stamp[32];
  // The stamp has eight date digits, a dash and six time digits, all zero-padded, so exported
  // names sort by time. The 15 characters fit easily in 32 bytes.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return "Tavelin-" + std::string(stamp) + ".json";
}

void GeneralPaneModel::exportConfiguration() {
  const auto path = deps_.dialogs.runSavePanel(
      {.proposedName = exportName(deps_.now()), .prompt = std::string(kExportPrompt), .jsonOnly = true});
  // A cancelled save panel, or one that returns an empty path, exports nothing and shows no
  // status.
  if (!path || path->empty()) return;
  if (auto exported = deps_.core.store().export_to(*path); !exported) {
    status_.say(Status::failed, humanMessage(exported.error()), PaneStatus::refusalLinger);
    return;
  }
  status_.say(Status::ran, std::string(kExportedTo) + lastComponent(*path) + ".", PaneStatus::successLinger);
}

void GeneralPaneModel::importConfiguration() {
  const auto path = deps_.dialogs.runOpenPanel({.applicationsOnly = false,
                                             .canChooseDirectories = false,
                                             .allowsMultipleSelection = false,
                                             .directory = "",
                                             .prompt = std::string(kImportPrompt),
                                             .jsonOnly = true});
  if (!path || path->empty()) return;
  // preview_import reads the file into settings without applying them, so a bad file stops here
  // with its error and the store is left as it was.
  auto preview = deps_.core.store().preview_import(*path);
  if (!preview) {
    status_.say(Status::failed, humanMessage(preview.error()), PaneStatus::refusalLinger);
    return;
  }
  // Nothing changes until the user says so.
  const Settings pending = std::move(*preview);
  const bool replace = deps_.dialogs.confirm({.title = std::string(kImportTitle),
                                           .message = lastComponent(*path) + std::string(kImportHolds) +
                                                      bindingCounts(pending, " and ") + std::string(kImportReplaces),
                                           .destructiveButton = std::string(kImportButton),
                                           .tone = Confirmation::Tone::question});
  if (!replace) return;
  // Counted before the store takes the settings.
  std::string success = std::string(kImported) + bindingCounts(pending, " · ") + ".";
  change(deps_.core.store().replace(pending), std::move(success));
}

void GeneralPaneModel::deleteAllBindings() {
  // Declining the confirmation returns before any store call.
  if (!deps_.dialogs.confirm({.title = std::string(kClearTitle),
                           .message = std::string(kClearMessage),
                           .destructiveButton = std::string(kClearButton)})) {
    return;
  }
  change(deps_.core.store().clear_bindings(), std::string(kClearDone));
}

void GeneralPaneModel::resetToDefaults() {
  // Declining the confirmation returns before any store call, the same as clearing the bindings.
  if (!deps_.dialogs.confirm({.title = std::string(kResetTitle),
                           .message = std::string(kResetMessage),
                           .destructiveButton = std::string(kResetButton)})) {
    return;
  }
  change(deps_.core.store().reset_to_defaults(), std::string(kResetDone));
}

}  // namespace tavelin::app
