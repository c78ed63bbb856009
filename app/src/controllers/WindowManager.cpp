#include "controllers/WindowManager.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace tavelin::app {

namespace {
const char* const notTrusted = "Tavelin needs Window control to move windows. Settings \u25B8 Permission.";
const char* const noApplication = "There is no other window in front to move.";
const char* const noStandardWindow = " has no standard window in front.";
const char* const noScreen = "Could not tell which display that window is on.";
const char* const noFrame = "Could not read that window's position.";
const char* const oneDisplay = "There is only one display.";
}  // namespace

WindowManager::WindowManager(Workspace& workspace, WindowControl& windowControl, Screens& screens)
    : workspace_(workspace), windowControl_(windowControl), screens_(screens) {}

std::optional<std::string> WindowManager::perform(WindowAction action, RunningApplicationRef targetApp) {
  if (!windowControl_.isProcessTrusted(false)) return notTrusted;

  const RunningApplicationRef app = targetApp ? std::move(targetApp) : workspace_.frontmostApplication();
  if (!app || app == workspace_.currentApplication()) return noApplication;

  const ElementRef window = focusedWindow(*app);
  if (!window) return app->localizedName().value_or("That application") + noStandardWindow;

  // The screens and the frame are read once for the whole action: each
  // reading asks the desktop again.
  const std::vector<Screen> all = screens_.screens();
  const std::optional<Rect> frame = cocoaFrame(window, all);
  const std::optional<Screen> screen = screenFor(frame, all);
  // A screen with no area at all has nowhere to put the window.
  if (!screen || !usableArea(*screen)) return noScreen;
  if (!frame) return noFrame;

  windowControl_.raise(window);
  const std::optional<Rect> moved = geometry_.apply(action, *frame, *screen, all);
  if (!moved) return oneDisplay;
  setCocoaFrame(*moved, window, all);
  return std::nullopt;
}

ElementRef WindowManager::focusedWindow(const RunningApplication& application) {
  const ElementRef element = windowControl_.applicationElement(application.processIdentifier());
  if (!element) return nullptr;
  for (ElementRef candidate : {windowControl_.focusedWindow(element), windowControl_.mainWindow(element)}) {
    if (candidate && isStandardWindow(candidate)) return candidate;
  }
  for (const ElementRef& candidate : windowControl_.windows(element)) {
    if (candidate && isStandardWindow(candidate)) return candidate;
  }
  return nullptr;
}

bool WindowManager::isStandardWindow(const ElementRef& element) {
  // Dialogs, sheets and floating panels are windows too, but not ones to lay
  // out; a window that says nothing of what it is counts as standard.
  const auto kind = windowControl_.windowKind(element);
  return kind == WindowKind::standard || kind == WindowKind::unstated;
}

std::optional<Rect> WindowManager::cocoaFrame(const ElementRef& window) {
  return cocoaFrame(window, screens_.screens());
}

std::optional<Rect> WindowManager::cocoaFrame(const ElementRef& window, const std::vector<Screen>& all) {
  const auto position = windowControl_.position(window);
  const auto size = windowControl_.size(window);
  if (!position || !size) return std::nullopt;
  // A non-finite reading would turn every result into NaN or infinity.
  if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(size->width) ||
      !std::isfinite(size->height) || !(size->width > 0) || !(size->height > 0)) {
    return std::nullopt;
  }
  return flip(Rect{*position, *size}, all);
}

void WindowManager::setCocoaFrame(const Rect& frame, const ElementRef& window) {
  setCocoaFrame(frame, window, screens_.screens());
}

void WindowManager::setCocoaFrame(const Rect& frame, const ElementRef& window, const std::vector<Screen>& all) {
  // Moving first lets the size be taken at the new place, where it fits.
  const Rect topLeft = flip(frame, all);
  windowControl_.setPosition(window, topLeft.origin);
  windowControl_.setSize(window, topLeft.size);
}

std::optional<Screen> WindowManager::screen(const ElementRef& window) {
  const std::vector<Screen> all = screens_.screens();
  return screenFor(cocoaFrame(window, all), all);
}

std::optional<Screen> WindowManager::screenFor(const std::optional<Rect>& frame, const std::vector<Screen>& all) {
  if (frame && !all.empty()) return all[*screenIndexFor(*frame, all)];
  return screens_.mainScreen();
}

}  // namespace tavelin::app
