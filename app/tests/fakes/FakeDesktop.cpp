/*
 * Implements the scripted desktop's behaviour. Tests build applications and windows with addApp
 * and addWindow, and the code under test then reaches them through the Workspace and WindowControl
 * calls, which find windows by process id in windowsByPid. An application element carries only a
 * pid, while a window element is the FakeWindow object itself. Every accessibility write is logged
 * by name before it is applied.
 */
#include "fakes/FakeDesktop.hpp"

namespace tavelin::app::testing {

// Process ids are handed out in order from 100, so the first added app gets 100 and the next gets
// 101.
std::shared_ptr<FakeApp> FakeDesktop::addApp(std::optional<std::string> name, std::optional<std::string> bundleId) {
  auto app = std::make_shared<FakeApp>(nextPid_++, std::move(name), std::move(bundleId));
  apps_.push_back(app);
  return app;
}

std::shared_ptr<FakeWindow> FakeDesktop::addWindow(const std::shared_ptr<FakeApp>& app, Rect topLeftFrame) {
  auto window = std::make_shared<FakeWindow>();
  window->position = topLeftFrame.origin;
  window->size = topLeftFrame.size;
  // operator[] creates the entry for a new pid, so the first window added for an app becomes both
  // its focused and its main window; later windows only join the list.
  auto& entry = windowsByPid[app->processIdentifier()];
  if (!entry.focused) entry.focused = window;
  if (!entry.main) entry.main = window;
  entry.all.push_back(window);
  return window;
}

void FakeDesktop::activateApp(const std::shared_ptr<FakeApp>& app) {
  frontmost = app;
  // Observers run in registration order, after frontmost has already changed, so each one sees the
  // new front application.
  for (const auto& observer : activationObservers_) observer(app);
}

std::optional<std::string> FakeDesktop::urlForApplication(const std::string& bundleId) const {
  auto found = installed.find(bundleId);
  // An unknown bundle id and one whose url list is empty both give no url; otherwise the first url
  // installed for the id wins.
  if (found == installed.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

std::vector<std::string> FakeDesktop::urlsForApplications(const std::string& bundleId) const {
  auto found = installed.find(bundleId);
  return found == installed.end() ? std::vector<std::string>{} : found->second;
}

void FakeDesktop::openApplication(const std::string& url, const OpenConfiguration& configuration,
                                  std::function<void(OpenResult)> completion) {
  // Recorded before any handler runs, so a call that the handler answers late, or never, still
  // shows up in opened.
  opened.push_back({url, configuration});
  if (openHandler) {
    openHandler(url, configuration, std::move(completion));
    return;
  }
  // Without a handler, the completion runs with a default OpenResult before this call returns.
  completion(OpenResult{});
}

std::vector<RunningApplicationRef> FakeDesktop::runningApplications(const std::string& bundleId) const {
  std::vector<RunningApplicationRef> running;
  for (const auto& app : apps_) {
    // An app added without a bundle id holds an empty optional, so it never matches any id.
    if (app->bundleIdentifier() == bundleId) running.push_back(app);
  }
  return running;
}

ElementRef FakeDesktop::applicationElement(int processIdentifier) {
  // Each call makes a new element that holds just the pid; windowsOf later maps that pid back to
  // windowsByPid, whether or not any app has it.
  return std::make_shared<AppElement>(processIdentifier);
}

const FakeDesktop::AppWindows* FakeDesktop::windowsOf(const ElementRef& application) const {
  // Any element that is not an AppElement, such as a window, counts as having no windows.
  const auto* element = dynamic_cast<const AppElement*>(application.get());
  if (element == nullptr) return nullptr;
  auto found = windowsByPid.find(element->pid);
  return found == windowsByPid.end() ? nullptr : &found->second;
}

ElementRef FakeDesktop::focusedWindow(const ElementRef& application) {
  const auto* windows = windowsOf(application);
  return windows ? windows->focused : nullptr;
}

ElementRef FakeDesktop::mainWindow(const ElementRef& application) {
  const auto* windows = windowsOf(application);
  return windows ? windows->main : nullptr;
}

std::vector<ElementRef> FakeDesktop::windows(const ElementRef& application) {
  const auto* windows = windowsOf(application);
  if (windows == nullptr) return {};
  return {windows->all.begin(), windows->all.end()};
}

namespace {
// Gives null for application elements and any other element type, so the getters below answer
// nothing and the setters change nothing.
FakeWindow* asWindow(const ElementRef& element) { return dynamic_cast<FakeWindow*>(element.get()); }
}  // namespace

std::optional<WindowKind> FakeDesktop::windowKind(const ElementRef& element) {
  auto* window = asWindow(element);
  return window ? window->kind : std::nullopt;
}

std::optional<Point> FakeDesktop::position(const ElementRef& element) {
  auto* window = asWindow(element);
  return window ? window->position : std::nullopt;
}

std::optional<Size> FakeDesktop::size(const ElementRef& element) {
  auto* window = asWindow(element);
  return window ? window->size : std::nullopt;
}

void FakeDesktop::setPosition(const ElementRef& element, Point position) {
  // The write is logged even when the element is not a window, so the log shows every attempted
  // write in call order.
  accessibilityWrites.push_back("position");
  if (auto* window = asWindow(element)) window->position = position;
}

void FakeDesktop::setSize(const ElementRef& element, Size size) {
  accessibilityWrites.push_back("size");
  if (auto* window = asWindow(element)) window->size = size;
}

void FakeDesktop::raise(const ElementRef& element) {
  accessibilityWrites.push_back("raise");
  if (auto* window = asWindow(element)) ++window->raises;
}

std::optional<Screen> FakeDesktop::mainScreen() const {
  // An override wins over the list; otherwise the first listed screen is the main one, and an
  // empty list gives none.
  if (mainScreenOverride) return mainScreenOverride;
  if (screenList.empty()) return std::nullopt;
  return screenList.front();
}

}  // namespace tavelin::app::testing
