/*
 * Models the tray panel's rows, highlight and login-switch failure over shared dependencies,
 * publishing changes through `state_`. Key presses reach `handle` through a local key monitor that
 * `startKeys` adds and `closePanel` removes, and only while the panel's window is key. `perform`
 * is where rows act: the login row toggles in place, and every other row closes the panel and
 * posts its action to the main queue. The tray's look comes from the permission controller and,
 * when one is given, the hotkey controller, and `followTray` subscribes to both.
 */
#include "controllers/MenuBarPanelModel.hpp"

#include <algorithm>
#include <utility>

#include <tavelin/keys.hpp>
#include <tavelin/text.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/LoginItem.hpp"
#include "controllers/PermissionController.hpp"
#include "controllers/settings/ChordModifiers.hpp"
#include "runtime/Core.hpp"
#include "runtime/ChordText.hpp"

namespace tavelin::app {

MenuBarPanelModel::MenuBarPanelModel(Dependencies dependencies) : deps_(std::move(dependencies)) {}

std::shared_ptr<MenuBarPanelModel> MenuBarPanelModel::make(Dependencies dependencies) {
  return std::make_shared<MenuBarPanelModel>(std::move(dependencies));
}

bool MenuBarPanelModel::isOperational() const { return deps_.permissions.isOperational(); }

std::optional<ActivationProblem> MenuBarPanelModel::activationProblem() const {
  // Without a hotkey controller there is never a problem, so the tray then depends on permissions
  // alone.
  return deps_.hotkeys ? deps_.hotkeys->activationProblem().value() : std::nullopt;
}

bool MenuBarPanelModel::trayWhole() const { return isOperational() && !activationProblem(); }

std::string MenuBarPanelModel::trayTooltip() const {
  if (const auto problem = activationProblem()) return problem->traySentence();
  return std::string(trayLabel());
}

Subscription MenuBarPanelModel::followTray(std::function<void()> changed) {
  // Both subscriptions live in one shared pair that the returned Subscription is built from; the
  // second stays default-constructed when there is no hotkey controller.
  auto both = std::make_shared<std::pair<Subscription, Subscription>>();
  both->first = deps_.permissions.granted().subscribe([changed](const PermissionSet&) { changed(); });
  if (deps_.hotkeys) {
    both->second =
        deps_.hotkeys->activationProblem().subscribe([changed](const std::optional<ActivationProblem>&) { changed(); });
  }
  return Subscription(both);
}

std::vector<MenuBarPanelModel::Item> MenuBarPanelModel::items() const {
  std::vector<Item> shown;
  for (const Item item : allItems) {
    // The permissions row is dropped while operational, leaving five rows from open to quit.
    if (item != Item::permissions || !isOperational()) shown.push_back(item);
  }
  return shown;
}

std::string_view MenuBarPanelModel::title(Item item) {
  switch (item) {
    case Item::permissions: return "Permissions…";
    case Item::open: return "Open Tavelin";
    case Item::settings: return "Settings…";
    case Item::about: return "About Tavelin";
    case Item::login: return "Open at Login";
    case Item::quit: return "Quit Tavelin";
  }
  // Reached only for a value outside the enum.
  return "";
}

std::optional<std::string> MenuBarPanelModel::trailing(Item item) const {
  switch (item) {
    case Item::open: {
      // Read from the current settings at each call, so a changed activation chord shows the next
      // time the row is drawn.
      const Hotkey& chord = deps_.core.settings().activation_hotkey;
      return chordText(chord.key_code, chord.modifiers);
    }
    case Item::settings: return chordText(kKeyCodeComma, kShortcutModifier);
    case Item::quit: return chordText(kKeyCodeQ, kShortcutModifier);
    case Item::permissions:
    case Item::about:
    case Item::login: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> MenuBarPanelModel::accessibilityValue(Item item) const {
  if (item != Item::login) return std::nullopt;
  return deps_.login.enabled().value() ? "on" : "off";
}

void MenuBarPanelModel::setHighlighted(std::optional<Item> item) {
  // An unchanged highlight publishes nothing.
  if (state_.value().highlighted == item) return;
  State next = state_.value();
  next.highlighted = item;
  state_.set(std::move(next));
}

void MenuBarPanelModel::windowDidBecomeKey() {
  setHighlighted(std::nullopt);
  deps_.login.reload();
}

void MenuBarPanelModel::startKeys() {
  if (monitor_) return;
  std::weak_ptr<MenuBarPanelModel> weak = weak_from_this();
  monitor_ = deps_.keyMonitors.addLocalKeyDownMonitor([weak](const KeyEvent& event) {
    auto self = weak.lock();
    return self && self->handle(event);
  });
}

void MenuBarPanelModel::stopKeys() { monitor_.reset(); }

void MenuBarPanelModel::closePanel() {
  setHighlighted(std::nullopt);
  stopKeys();
  if (window_) window_->close();
}

bool MenuBarPanelModel::handle(const KeyEvent& event) {
  // Keys of the typing window or the settings window are theirs.
  if (!window_ || !window_->isKeyWindow()) return false;
  // A key with any modifier other than exactly the shortcut modifier is passed on; with it, only
  // comma, q and w are taken, compared in lowercase.
  if (const std::uint32_t held = chordModifiers(event.modifiers); held != 0) {
    if (held != kShortcutModifier) return false;
    const std::string bare = text::lowercase(event.charactersIgnoringModifiers);
    if (bare == ",") {
      perform(Item::settings);
      return true;
    }
    if (bare == "q") {
      perform(Item::quit);
      return true;
    }
    if (bare == "w") {
      closePanel();
      return true;
    }
    return false;
  }
  switch (event.keyCode) {
    case kKeyCodeReturn:
    case kKeyCodeSpace:
    case kKeyCodeKeypadEnter:
      // Return, Space or Enter with nothing highlighted is still consumed.
      if (const auto highlighted = state_.value().highlighted) perform(*highlighted);
      return true;
    case kKeyCodeEscape: closePanel(); return true;
    case kKeyCodeDown: move(+1); return true;
    case kKeyCodeUp: move(-1); return true;
    default: return false;
  }
}

void MenuBarPanelModel::perform(Item item) {
  if (item == Item::login) {
    // The panel stays open so the switch and any failure can be seen.
    State next = state_.value();
    // Toggles against the published value; `set` re-reads the system, and its result replaces the
    // last failure, so a success clears it.
    next.loginProblem = deps_.login.set(!deps_.login.enabled().value());
    state_.set(std::move(next));
    return;
  }
  // Tavelin is brought to the front for every row that opens a window, but not for quitting.
  if (item != Item::quit) deps_.workspace.activateSelf();
  closePanel();
  // After the panel is gone, so the window that comes up takes the keyboard.
  std::function<void()> deferred;
  switch (item) {
    case Item::permissions: deferred = [show = deps_.showSettings] { if (show) show(SettingsTab::permissions); }; break;
    case Item::open: deferred = deps_.showTypingWindow; break;
    case Item::settings: deferred = [show = deps_.showSettings] { if (show) show(std::nullopt); }; break;
    case Item::about: deferred = [show = deps_.showSettings] { if (show) show(SettingsTab::about); }; break;
    case Item::quit: deferred = deps_.terminate; break;
    case Item::login: break;
  }
  if (deferred) deps_.main.post(std::move(deferred));
}

void MenuBarPanelModel::move(int step) {
  if (step == 0) return;
  const std::vector<Item> shown = items();
  const auto highlighted = state_.value().highlighted;
  const auto found = highlighted ? std::ranges::find(shown, *highlighted) : shown.end();
  // With no highlight, or one on a row no longer shown, down starts at the first row and up at the
  // last.
  if (found == shown.end()) {
    setHighlighted(step > 0 ? shown.front() : shown.back());
    return;
  }
  const auto last = static_cast<long>(shown.size()) - 1;
  // The clamp stops at the ends: with open, settings, about, login, quit and quit highlighted
  // (index 4), +1 gives min(5, 4) = 4, so quit stays.
  const long index = std::clamp(static_cast<long>(found - shown.begin()) + step, 0L, last);
  setHighlighted(shown[static_cast<std::size_t>(index)]);
}

void MenuBarPanelModel::hover(Item item) { setHighlighted(item); }

void MenuBarPanelModel::unhover(Item item) {
  // Only the highlighted row clears it, so leaving one row after the mouse entered another keeps
  // the newer highlight.
  if (state_.value().highlighted == item) setHighlighted(std::nullopt);
}

}  // namespace tavelin::app
