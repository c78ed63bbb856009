#include "controllers/AppDelegate.hpp"

#include <tavelin/lib.hpp>

#include "controllers/ActionRunner.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

std::string versionText(const Bundle& bundle) {
  return bundle.shortVersion().value_or("?") + " · core " + core_version();
}

Appearance resolvedAppearance(Appearance setting, ColorScheme desktop) {
  if (setting != Appearance::System) return setting;
  switch (desktop) {
    case ColorScheme::dark: return Appearance::Dark;
    case ColorScheme::light: return Appearance::Light;
    case ColorScheme::noPreference: return Appearance::System;
  }
  return Appearance::System;
}

AppDelegate::AppDelegate(Dependencies dependencies) : deps_(std::move(dependencies)) {}

AppDelegate::~AppDelegate() { deps_.desktopScheme.setObserver({}); }

void AppDelegate::writeStartLines(const Bundle& bundle) {
  Log::info("── Tavelin " + versionText(bundle) + " started ──");
  Log::info("Running " + bundle.path());
}

// The chords come first: until they are held the program cannot be reached,
// and everything else of the start can follow them.
void AppDelegate::registerHotkeys() {
  if (hotkeysStarted_) return;
  hotkeysStarted_ = true;
  if (auto other = deps_.permissions.otherInstall()) Log::info("Another copy is installed at " + *other);
  deps_.hotkeys.start([this] {
    // A chord pressed before the rest of the start has run finds the typing
    // window built and drawn in its look.
    applicationDidFinishLaunching();
    deps_.mainWindow.toggle();
  });
  // Watched before the chords are said to be held: an edit made the moment
  // they are is seen.
  deps_.core.watchConfig();
  deps_.hotkeys.apply(deps_.core.settings());
  reregisterWhenChordsChange();
}

void AppDelegate::applicationDidFinishLaunching() {
  if (launched_) return;
  launched_ = true;
  registerHotkeys();

  followAppearance();
  deps_.mainWindow.build();

  if (!deps_.permissions.isOperational()) {
    Log::warn("blocked · required permissions are off; opening Settings.");
    if (deps_.showSettings) deps_.showSettings(kPermissionsTab);
  } else if (deps_.core.recoveredFrom()) {
    if (deps_.showSettings) deps_.showSettings(kGeneralTab);
  } else if (const auto& problem = deps_.hotkeys.activationProblem().value()) {
    // Without its chord Tavelin cannot be reached from the keyboard: the
    // General tab shows why under the chord field, where another is recorded.
    Log::warn("blocked · " + problem->what() + " Opening the settings on General.");
    if (deps_.showSettings) deps_.showSettings(kGeneralTab);
  }
}

void AppDelegate::followAppearance() {
  struct Look {
    std::optional<Appearance> setting;  // the settings' choice
    std::optional<Appearance> drawn;    // what was last set
  };
  auto look = std::make_shared<Look>();
  const auto draw = [this, look] {
    const Appearance now = resolvedAppearance(*look->setting, deps_.desktopScheme.current());
    if (look->drawn == now) return;
    look->drawn = now;
    if (deps_.setAppearance) deps_.setAppearance(now);
  };
  observers_.push_back(deps_.core.published().subscribe([look, draw](const Settings& settings) {
    if (look->setting == settings.appearance) return;
    look->setting = settings.appearance;
    draw();
  }));
  // The desktop switching between dark and light while Tavelin runs.
  deps_.desktopScheme.setObserver([look, draw](ColorScheme) {
    if (look->setting) draw();
  });
}

void AppDelegate::reregisterWhenChordsChange() {
  struct Chords {
    Hotkey activation;
    std::vector<GlobalKey> globalKeys;
    bool operator==(const Chords&) const = default;
  };
  // The value delivered on subscribing is the one just applied.
  auto last = std::make_shared<std::optional<Chords>>();
  observers_.push_back(deps_.core.published().subscribe([this, last](const Settings& settings) {
    Chords now{settings.activation_hotkey, settings.global_keys};
    const bool first = !last->has_value();
    const bool same = !first && **last == now;
    *last = std::move(now);
    if (!first && !same) deps_.hotkeys.apply(settings);
  }));
}

void AppDelegate::applicationWillTerminate() {
  if (terminated_) return;
  terminated_ = true;
  if (deps_.runner) deps_.runner->logStillRunning();  // before the stop line
  deps_.hotkeys.unregisterAll();
  // The keyboard never outlives the window that asked for it.
  if (deps_.keyboardGrab) deps_.keyboardGrab->release();
  Log::endSession();
}

bool AppDelegate::applicationShouldHandleReopen() {
  if (deps_.showSettings) deps_.showSettings(std::nullopt);
  return true;
}

void AppDelegate::handle(CopyRequest request) {
  // Asked before the loop has finished the start: the windows are made first.
  applicationDidFinishLaunching();
  switch (request) {
    case CopyRequest::reopen: applicationShouldHandleReopen(); return;
    case CopyRequest::showTypingWindow: deps_.mainWindow.showFromMenuBar(); return;
    case CopyRequest::showSettings:
      if (deps_.showSettings) deps_.showSettings(std::nullopt);
      return;
  }
}

}  // namespace tavelin::app
