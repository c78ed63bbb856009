#include "controllers/MainWindowController.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include <tavelin/text.hpp>

#include "runtime/Core.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {
namespace {

// A size as a whole number of points, the fraction dropped.
std::string whole(double points) {
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, std::trunc(points), std::chars_format::fixed, 0);
  return written.ec == std::errc{} ? std::string(text, written.ptr) : std::string("?");
}

}  // namespace

MainWindowController::MainWindowController(Dependencies dependencies)
    : core_(dependencies.core),
      workspace_(dependencies.workspace),
      keyMonitors_(dependencies.keyMonitors),
      windows_(dependencies.windows),
      showSettings_(std::move(dependencies.showSettings)),
      screens_(dependencies.screens),
      quit_(std::move(dependencies.quit)) {}

std::shared_ptr<MainWindowController> MainWindowController::make(Dependencies dependencies) {
  MainQueue& main = dependencies.main;
  RunAction run = std::move(dependencies.run);
  KeyboardGrab* keyboardGrab = dependencies.keyboardGrab;
  auto controller = std::make_shared<MainWindowController>(std::move(dependencies));
  std::weak_ptr<MainWindowController> weak = controller;
  // A fired sequence takes the window down with the focus returned before its
  // action runs.
  controller->session_ = SequenceSession::make(controller->core_, main, std::move(run), [weak] {
    auto self = weak.lock();
    if (self && self->isVisible()) self->hide(true);
  });
  // Keys typed ahead are handled as if typed into the window.
  controller->typeAhead_ = std::make_unique<TypeAhead>(keyboardGrab, [weak](const KeyEvent& event) {
    if (auto self = weak.lock(); self && self->isVisible()) (void)self->handle(event);
  });
  return controller;
}

// Handles may be fresh objects for the same process, so the process decides.
bool MainWindowController::isSelf(const RunningApplicationRef& app) const {
  const RunningApplicationRef self = workspace_.currentApplication();
  return app == self || (app && self && app->processIdentifier() == self->processIdentifier());
}

RunningApplicationRef MainWindowController::otherFrontmost() const {
  RunningApplicationRef front = workspace_.frontmostApplication();
  return isSelf(front) ? nullptr : front;
}

void MainWindowController::build() {
  if (window_) return;
  const WindowSize size = drawable(core_.settings().main_window);
  std::weak_ptr<MainWindowController> weak = weak_from_this();
  TypingWindowEvents events{
      .didResignKey =
          [weak](const TypingWindow& window) {
            if (auto self = weak.lock()) self->windowDidResignKey(window);
          },
      .chooseViewType =
          [weak](ViewType viewType) {
            if (auto self = weak.lock()) self->setViewType(viewType);
          },
      .didShow =
          [weak](const TypingWindow& window) {
            auto self = weak.lock();
            if (self && &window == self->window_.get()) self->typeAhead_->windowShown();
          },
      .shownByDesktop =
          [weak](const TypingWindow& window) {
            auto self = weak.lock();
            if (self && &window == self->window_.get() && !self->isVisible()) self->show(ShownFrom::chord);
          },
  };
  window_ = windows_.build(size, kWindowStyle, session_, std::move(events));
  window_->center();
  window_->orderOut();

  lastOtherApp_ = otherFrontmost();
  workspace_.onDidActivateApplication([weak](RunningApplicationRef app) {
    auto self = weak.lock();
    if (!self || !app || self->isSelf(app)) return;
    self->lastOtherApp_ = std::move(app);
  });
  observers_.push_back(core_.published().subscribe<MainWindowController>(
      weak, [](MainWindowController& self, const Settings& settings) { self.mainWindowPublished(settings.main_window); }));

  Log::debug("Main window built at " + whole(size.width) + "×" + whole(size.height) + ".");
}

void MainWindowController::mainWindowPublished(WindowSize size) {
  if (observedSize_ == size) return;
  observedSize_ = size;
  window_->setContentSize(drawable(size));
  if (window_->isVisible()) window_->center();
}

// A hand-edited size can be anything; the store's own minimum is below what
// the view needs.
WindowSize MainWindowController::drawable(WindowSize configured) const {
  WindowSize size = configured;
  std::optional<Screen> screen = screens_ ? screens_->mainScreen() : std::nullopt;
  if (!screen && screens_) {
    const auto all = screens_->screens();
    if (!all.empty()) screen = all.front();
  }
  if (screen) {
    size.width = std::min(size.width, screen->visibleFrame.size.width);
    size.height = std::min(size.height, screen->visibleFrame.size.height);
  }
  // The minimum wins over a screen smaller than it; fmax also turns a size
  // that is not a number into the minimum.
  size.width = std::fmax(size.width, kMinimumContentSize.width);
  size.height = std::fmax(size.height, kMinimumContentSize.height);
  return size;
}

void MainWindowController::captureFrontmostApp() {
  session_->setPreviousApp(otherFrontmost());
  const RunningApplicationRef& previous = session_->previousApp();
  if (!previous) return;
  // An application without a name (a bare X client) is still worth a line.
  Log::debug("Frontmost before activation: " +
             previous->localizedName().value_or("process " + std::to_string(previous->processIdentifier())));
}

void MainWindowController::show(ShownFrom from) {
  if (!window_) return;
  // The window is asked for first, so that the desktop maps it while the
  // rest is done. Hiding left the session reset already, which is what the
  // window shows until it paints, after the work below.
  window_->center();
  window_->makeKeyAndOrderFront();
  // What is in front is read after asking: the window takes the keys only
  // once it is on screen, which is a later turn of the event loop.
  captureFrontmostApp();
  // The menu is usually opened from Tavelin itself in front (its settings
  // window, say): the application to return to is the last other one.
  if (from == ShownFrom::menuBar && !session_->previousApp()) session_->setPreviousApp(lastOtherApp_);
  // From here no key typed reaches the application in front.
  typeAhead_->begin();
  session_->reset();
  workspace_.activateSelf();
  stopKeyMonitor();
  startKeyMonitor();
}

void MainWindowController::startKeyMonitor() {
  std::weak_ptr<MainWindowController> weak = weak_from_this();
  keyMonitor_ = keyMonitors_.addLocalKeyDownMonitor([weak](const KeyEvent& event) {
    auto self = weak.lock();
    if (!self) return false;
    // A key the window receives itself comes after every key typed ahead.
    self->typeAhead_->windowShown();
    // One of those may have taken the window down: this key was typed after
    // it and is not the window's any more.
    return !self->isVisible() || self->handle(event);
  });
}

void MainWindowController::stopKeyMonitor() { keyMonitor_.reset(); }

void MainWindowController::toggle() {
  if (isVisible()) {
    hide(true);
    return;
  }
  show(ShownFrom::chord);
}

void MainWindowController::showFromMenuBar() {
  if (isVisible()) return;
  show(ShownFrom::menuBar);
}

void MainWindowController::hide(bool restoringFocus) {
  if (!isVisible()) return;
  typeAhead_->end();
  stopKeyMonitor();
  if (restoringFocus) {
    // Asked for before the window goes, while the desktop is not yet busy
    // redrawing what it covered; the window is gone before the keys move.
    // A copy: activating may notify observers that capture anew.
    const RunningApplicationRef previous = session_->previousApp();
    if (previous && !isSelf(previous) && !previous->isTerminated()) (void)previous->activate();
  }
  window_->orderOut();
  session_->reset();
}

void MainWindowController::windowDidResignKey(const TypingWindow& window) {
  if (&window == window_.get() && window_->isVisible()) hide(false);
}

void MainWindowController::setViewType(ViewType viewType) {
  auto changed = core_.store().set_view_type(viewType);
  if (!changed) {
    Log::warn("Config change refused: " + humanMessage(changed.error()));
    return;
  }
  core_.adopt(std::move(*changed));
}

bool MainWindowController::handle(const KeyEvent& event) {
  const std::uint32_t held = event.modifiers & (shift_key | control_key | option_key | cmd_key);
  const bool shortcut = held == kShortcutModifier;
  const std::string& bare = event.charactersIgnoringModifiers;

  // The quit shortcut belongs to the application: quitting must work with the
  // window up.
  if (shortcut && text::equal_ignoring_ascii_case(bare, "q")) {
    if (!quit_) return false;
    quit_();
    return true;
  }
  if (event.keyCode == kKeyCodeEscape) {
    hide(true);
    return true;
  }
  if (event.keyCode == kKeyCodeDelete) {
    session_->backspace();
    return true;
  }
  if (shortcut) {
    if (bare == ",") {
      // The settings window takes the screen; nothing to return to.
      hide(false);
      if (showSettings_) showSettings_(std::nullopt);
      return true;
    }
    static constexpr std::pair<const char*, ViewType> layouts[] = {
        {"1", ViewType::Compact}, {"2", ViewType::Grid}, {"3", ViewType::List}};
    for (const auto& [key, viewType] : layouts) {
      if (bare == key) {
        setViewType(viewType);
        return true;
      }
    }
  }
  if ((held & (control_key | option_key | cmd_key)) != 0) return false;
  if (event.characters.empty() || !accepts_key(event.characters)) return false;
  session_->press(event.characters);
  return true;
}

}  // namespace tavelin::app
