#include "controllers/settings/SettingsWindowController.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include <tavelin/text.hpp>

#include "controllers/settings/ChordModifiers.hpp"
#include "controllers/settings/PaneChange.hpp"
#include "runtime/Core.hpp"

namespace tavelin::app {
namespace {

WindowSize atLeastMinimum(WindowSize size) {
  return {std::max(size.width, SettingsWindowController::kMinimumSize.width),
          std::max(size.height, SettingsWindowController::kMinimumSize.height)};
}

// The whole text as a decimal number, or none.
std::optional<int> decimal(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

SettingsWindowController::SettingsWindowController(Dependencies dependencies) : deps_(std::move(dependencies)) {}

std::shared_ptr<SettingsWindowController> SettingsWindowController::make(Dependencies dependencies) {
  return std::make_shared<SettingsWindowController>(std::move(dependencies));
}

std::optional<SettingsTab> SettingsWindowController::selectedTab() const {
  return window_ ? window_->selectedTab() : std::nullopt;
}

void SettingsWindowController::show(std::optional<SettingsTab> tab) {
  if (deps_.typingWindow.isVisible()) deps_.typingWindow.hide(false);
  if (!window_) build();
  if (!window_) return;
  if (tab) window_->selectTab(*tab);
  // One monitor, however often the window is shown.
  stopKeyMonitor();
  startKeyMonitor();
  window_->makeKeyAndOrderFront();
  deps_.workspace.activateSelf();
}

void SettingsWindowController::build() {
  std::weak_ptr<SettingsWindowController> weak = weak_from_this();
  SettingsWindowEvents events{
      .didResize =
          [weak](WindowSize size) {
            if (auto self = weak.lock()) self->windowDidResize(size);
          },
      .willClose =
          [weak] {
            if (auto self = weak.lock()) self->windowWillClose();
          },
  };
  const SettingsWindowLayout layout{.title = std::string(kTitle),
                                    .contentSize = atLeastMinimum(deps_.core.settings().settings_window),
                                    .minimumContentSize = kMinimumSize};
  window_ = deps_.windows.build(layout, std::move(events));
  if (window_) window_->center();
}

void SettingsWindowController::startKeyMonitor() {
  std::weak_ptr<SettingsWindowController> weak = weak_from_this();
  keyMonitor_ = deps_.keyMonitors.addLocalKeyDownMonitor([weak](const KeyEvent& event) {
    auto self = weak.lock();
    return self && self->handle(event);
  });
}

void SettingsWindowController::stopKeyMonitor() { keyMonitor_.reset(); }

bool SettingsWindowController::handle(const KeyEvent& event) {
  // A sheet or an alert in front takes the keys, Escape included: it closes
  // the sheet alone.
  if (!window_ || !window_->isKeyWindow()) return false;
  const std::uint32_t held = chordModifiers(event.modifiers);
  if (held == 0 && event.keyCode == kKeyCodeEscape) {
    window_->performClose();
    return true;
  }
  if (held == (kShortcutModifier | shift_key) && event.keyCode == kKeyCodeTab) return stepTab(-1);
  // Exactly the shortcut modifier: Alt+Ctrl+1 or Shift+Ctrl+W belong to
  // someone else. Caps Lock does not count.
  if (held != kShortcutModifier) return false;
  if (event.keyCode == kKeyCodeTab || event.keyCode == kKeyCodePageDown) return stepTab(1);
  if (event.keyCode == kKeyCodePageUp) return stepTab(-1);
  const std::string bare = text::lowercase(event.charactersIgnoringModifiers);
  // Quitting reaches the application, which quits.
  if (bare == "q") return false;
  if (bare == "w") {
    window_->performClose();
    return true;
  }
  if (const auto number = decimal(bare); number && *number > 0) {
    if (const auto tab = settingsTab(*number - 1)) {
      window_->selectTab(*tab);
      return true;
    }
  }
  return false;
}

bool SettingsWindowController::stepTab(int step) {
  const int count = static_cast<int>(allSettingsTabs.size());
  const int from = rawValue(window_->selectedTab().value_or(SettingsTab::general));
  // Round the end, as tabs of a desktop's windows go.
  window_->selectTab(*settingsTab(((from + step) % count + count) % count));
  return true;
}

void SettingsWindowController::windowDidResize(WindowSize contentSize) {
  // Nothing is shown for a refusal: the window keeps its size and the log
  // has the line.
  (void)adoptChange(deps_.core, deps_.core.store().set_settings_window(atLeastMinimum(contentSize)));
}

void SettingsWindowController::windowWillClose() { stopKeyMonitor(); }

}  // namespace tavelin::app
