/*
 * Registers the activation chord and the global keys with the hot key service, and routes presses
 * back to the matching binding. apply runs after each settings change: it drops every
 * registration, registers afresh under fixed ids, then publishes the conflict sentences and the
 * activation problem. start installs the press handler. fire looks the id up in registered_ and
 * either calls onActivate_ or runs the global key's action.
 */
#include "controllers/HotkeyController.hpp"

#include <tavelin/keys.hpp>

#include "runtime/ChordText.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

HotkeyController::HotkeyController(HotkeyService& service, Workspace& workspace, RunAction runAction)
    : service_(service), workspace_(workspace), runAction_(std::move(runAction)) {}

void HotkeyController::start(std::function<void()> onActivate) {
  onActivate_ = std::move(onActivate);
  // A later start only replaces the callback. A failed install leaves handlerInstalled_ false, so
  // the next start tries again.
  if (handlerInstalled_) return;
  const auto installed = service_.installHandler([this](const HotkeyPress& press) { return handle(press); });
  if (!installed) {
    Log::error("blocked · could not install the hotkey handler (" + std::string(hotkeyRefusalText(installed.error())) +
               ")");
    return;
  }
  handlerInstalled_ = true;
}

std::optional<std::string> HotkeyController::registerChord(std::uint32_t keyCode, std::uint32_t modifiers,
                                                           std::uint32_t id, Binding binding,
                                                           const std::string& label) {
  // A chord edited in by hand may break the rule every stored chord keeps; it
  // is not handed to the system, where it would take a keystroke from every
  // application.
  const std::string chord = chordText(keyCode, modifiers) + label;
  if (auto ok = check_hotkey(keyCode, modifiers, kChordSpelling); !ok) {
    // A key-rule refusal has no status from the service, so it counts as failed and later maps to
    // the refused reason.
    lastRefusal_ = HotkeyRefusal::failed;
    return chord + " could not be registered. " + ok.error().message;
  }
  auto result = service_.registerHotkey(keyCode, modifiers, kSignature, id);
  // Success needs both a value and a non-null registration, and a null one is treated as a failed
  // refusal.
  if (result && *result) {
    registered_[id] = {*result, std::move(binding)};
    return std::nullopt;
  }
  lastRefusal_ = result ? HotkeyRefusal::failed : result.error();
  switch (lastRefusal_) {
    case HotkeyRefusal::taken: return chord + " is taken by another program.";
    case HotkeyRefusal::noSuchKey: return chord + " could not be registered — this keyboard has no such key.";
    case HotkeyRefusal::failed: break;
  }
  return chord + " could not be registered.";
}

void HotkeyController::apply(const Settings& settings) {
  unregisterAll();
  std::vector<std::string> sentences;
  const auto note = [&sentences](std::optional<std::string> sentence) {
    if (sentence) sentences.push_back(std::move(*sentence));
  };

  const Hotkey& chord = settings.activation_hotkey;
  auto activation = registerChord(chord.key_code, chord.modifiers, kActivationId, Activation{}, "");
  std::optional<ActivationProblem> problem;
  // lastRefusal_ is read right after the activation chord's attempt, before the global keys below
  // overwrite it.
  if (activation) problem = ActivationProblem{chord, ActivationProblem::fromRefusal(lastRefusal_)};
  note(std::move(activation));
  for (std::size_t i = 0; i < settings.global_keys.size(); ++i) {
    const GlobalKey& key = settings.global_keys[i];
    // Global ids run from 100 upward by position, so the third global key gets 102, and its
    // presses find their binding by that id.
    note(registerChord(key.key_code, key.modifiers, kFirstGlobalId + static_cast<std::uint32_t>(i), key,
                       " (" + key.description + ")"));
  }

  conflicts_.set(sentences);
  // Set only when it differs, so an apply with the same outcome publishes nothing new.
  if (activationProblem_.value() != problem) activationProblem_.set(problem);
  // The total counts the activation chord plus each global key: one failure among three global
  // keys gives "hotkeys 3/4 registered".
  Log::info("hotkeys " + std::to_string(registered_.size()) + "/" + std::to_string(settings.global_keys.size() + 1) +
            " registered");
  for (const std::string& sentence : sentences) Log::warn("blocked · " + sentence);
}

void HotkeyController::unregisterAll() {
  for (const auto& [id, entry] : registered_) service_.unregisterHotkey(entry.registration);
  registered_.clear();
}

void HotkeyController::suspendActivation() {
  auto found = registered_.find(kActivationId);
  if (found == registered_.end()) return;
  service_.unregisterHotkey(found->second.registration);
  // Removed from the table too, so a press under this id is not handled, while activationProblem_
  // is left as it was.
  registered_.erase(found);
}

bool HotkeyController::fire(std::uint32_t id) {
  auto found = registered_.find(id);
  if (found == registered_.end()) return false;
  if (std::holds_alternative<Activation>(found->second.binding)) {
    if (onActivate_) onActivate_();
    return true;
  }
  // A copy: the action may change the configuration and so this table.
  const GlobalKey key = std::get<GlobalKey>(found->second.binding);
  Log::info("global " + chordText(key.key_code, key.modifiers) + " · " + key.description);
  // Nothing is shown for a global key: the runner's log line is the record.
  runAction_(key.action, workspace_.frontmostApplication(), [](std::optional<ActionFailure>) {});
  return true;
}

PressHandling HotkeyController::handle(const HotkeyPress& press) {
  if (!press.readable) return PressHandling::notHandled;
  return fire(press.id) ? PressHandling::handled : PressHandling::notHandled;
}

}  // namespace tavelin::app
