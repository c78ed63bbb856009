/*
 * Declares the scripted desktop with its fake applications and windows. A single FakeDesktop
 * stands in for the workspace, window control and screens services at once, so all three share one
 * state. Its public fields are the script: the test fills them before the code runs and reads the
 * record fields afterwards. Applications made by addApp live in apps_, which is what
 * runningApplications searches, and their windows sit in windowsByPid under the app's pid.
 */
#pragma once

// A scripted desktop: running applications, installed applications, windows
// with their attributes, and screens, all set up by the test, with every call
// that changes something recorded for the test to read back.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/WindowControl.hpp"
#include "platform/Screens.hpp"
#include "platform/Workspace.hpp"

namespace tavelin::app::testing {

// A running application whose name, pid and bundle id are fixed at construction; its public fields
// let the test decide termination and whether activation succeeds.
class FakeApp final : public RunningApplication {
 public:
  FakeApp(int pid, std::optional<std::string> name, std::optional<std::string> bundleId)
      : pid_(pid), name_(std::move(name)), bundleId_(std::move(bundleId)) {}

  std::optional<std::string> localizedName() const override { return name_; }
  int processIdentifier() const override { return pid_; }
  std::optional<std::string> bundleIdentifier() const override { return bundleId_; }
  bool isTerminated() const override { return terminated; }
  // Counts every attempt, refused ones included, and runs onActivate before answering, so a hook
  // can change the desktop at the moment of activation.
  bool activate() override {
    ++activations;
    if (onActivate) onActivate();
    return acceptsActivation;
  }

  bool terminated = false;
  bool acceptsActivation = true;
  int activations = 0;
  std::function<void()> onActivate;

 private:
  int pid_;
  std::optional<std::string> name_;
  std::optional<std::string> bundleId_;
};

// A window whose attributes are plain fields: the desktop's getters read them and its setters
// write them directly, while raise only increments the counter.
class FakeWindow final : public WindowElement {
 public:
  // New windows are standard unless the test changes this; clearing it makes windowKind answer
  // nothing.
  std::optional<WindowKind> kind = WindowKind::standard;
  std::optional<Point> position;  // top-left coordinates
  std::optional<Size> size;
  int raises = 0;
};

class FakeDesktop final : public Workspace, public WindowControl, public Screens {
 public:
  // --- scripting -----------------------------------------------------------
  std::shared_ptr<FakeApp> addApp(std::optional<std::string> name, std::optional<std::string> bundleId = {});
  std::shared_ptr<FakeWindow> addWindow(const std::shared_ptr<FakeApp>& app, Rect topLeftFrame);
  void activateApp(const std::shared_ptr<FakeApp>& app);  // makes it frontmost and notifies observers
  void install(const std::string& bundleId, const std::string& url) { installed[bundleId].push_back(url); }

  // The running application itself, with pid 1, which no addApp call ever hands out; activateSelf
  // makes it frontmost.
  std::shared_ptr<FakeApp> self = std::make_shared<FakeApp>(1, "Tavelin", "org.tavelin.Tavelin");
  // Null until activateApp or activateSelf runs, so frontmostApplication starts out empty.
  std::shared_ptr<FakeApp> frontmost;
  // What every isProcessTrusted call answers, whatever its prompt flag.
  bool trusted = true;
  // install appends to these lists, and urlForApplication answers with the first url in a list.
  std::map<std::string, std::vector<std::string>> installed;  // bundle id → urls
  std::set<std::string> applicationBundles;                   // paths that are applications
  std::map<std::string, std::string> applicationNames;        // url → the desktop's name for it
  std::map<std::string, std::string> applicationPrograms;     // url → the program it runs
  std::vector<std::string> terminalsFound;                    // installedTerminals()
  // Never cleared after use, so every later reveal reports the same value until the test changes
  // it.
  std::optional<std::string> revealFailure;                   // what the next reveals report
  std::vector<Screen> screenList;
  std::optional<Screen> mainScreenOverride;

  // Per application: which windows the focused/main/all attributes give.
  struct AppWindows {
    std::shared_ptr<FakeWindow> focused;
    std::shared_ptr<FakeWindow> main;
    std::vector<std::shared_ptr<FakeWindow>> all;
  };
  // Keyed by process id and filled by addWindow; a test can edit an entry directly to make the
  // focused or main window differ from the first one added.
  std::map<int, AppWindows> windowsByPid;

  // How the next openApplication answers; by default it succeeds at once, on
  // the caller's thread, with the application it finds running for the url.
  std::function<void(const std::string& url, const OpenConfiguration&, std::function<void(OpenResult)>)> openHandler;

  // --- records -------------------------------------------------------------
  struct Opened {
    std::string url;
    OpenConfiguration configuration;
  };
  std::vector<Opened> opened;
  // Holds openURL calls only; openApplication records into opened instead.
  std::vector<std::string> openedURLs;
  // One entry per reveal call, holding that call's paths.
  std::vector<std::vector<std::string>> revealed;
  // Counts activateSelf calls, which, unlike activateApp, notify no observers.
  int selfActivations = 0;
  std::vector<bool> trustPrompts;                 // the prompt flag of each trust check
  std::vector<std::string> accessibilityWrites;   // "position", "size", "raise", in call order

  // --- Workspace -----------------------------------------------------------
  std::optional<std::string> urlForApplication(const std::string& bundleId) const override;
  std::vector<std::string> urlsForApplications(const std::string& bundleId) const override;
  // Exact string membership: a path is an application only if the test listed it exactly as
  // written.
  bool isApplicationBundle(const std::string& path) const override { return applicationBundles.contains(path); }
  std::optional<std::string> applicationName(const std::string& url) const override {
    const auto found = applicationNames.find(url);
    return found == applicationNames.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<std::string> applicationProgram(const std::string& url) const override {
    const auto found = applicationPrograms.find(url);
    return found == applicationPrograms.end() ? std::nullopt : std::optional(found->second);
  }
  std::vector<std::string> installedTerminals() const override { return terminalsFound; }
  void openApplication(const std::string& url, const OpenConfiguration& configuration,
                       std::function<void(OpenResult)> completion) override;
  RunningApplicationRef frontmostApplication() const override { return frontmost; }
  RunningApplicationRef currentApplication() const override { return self; }
  std::vector<RunningApplicationRef> runningApplications(const std::string& bundleId) const override;
  void onDidActivateApplication(std::function<void(RunningApplicationRef)> observer) override {
    activationObservers_.push_back(std::move(observer));
  }
  void activateSelf() override {
    ++selfActivations;
    frontmost = self;
  }
  void revealInFileManager(const std::vector<std::string>& paths,
                           std::function<void(std::optional<std::string>)> completion) override {
    revealed.push_back(paths);
    // A null completion is skipped, but the call is still recorded.
    if (completion) completion(revealFailure);
  }
  std::optional<std::string> openURL(const std::string& url) override {
    openedURLs.push_back(url);
    // Every url opens without a reported failure.
    return std::nullopt;
  }

  // --- Window control --------------------------------------------------------
  bool isProcessTrusted(bool prompt) override {
    // The flag is recorded first, so the test sees each check even when trust is refused.
    trustPrompts.push_back(prompt);
    return trusted;
  }
  ElementRef applicationElement(int processIdentifier) override;
  ElementRef focusedWindow(const ElementRef& application) override;
  ElementRef mainWindow(const ElementRef& application) override;
  std::vector<ElementRef> windows(const ElementRef& application) override;
  std::optional<WindowKind> windowKind(const ElementRef& element) override;
  std::optional<Point> position(const ElementRef& window) override;
  std::optional<Size> size(const ElementRef& window) override;
  void setPosition(const ElementRef& window, Point position) override;
  void setSize(const ElementRef& window, Size size) override;
  void raise(const ElementRef& window) override;

  // --- Screens -------------------------------------------------------------
  std::vector<Screen> screens() const override { return screenList; }
  std::optional<Screen> mainScreen() const override;

 private:
  // The element that applicationElement hands out; it carries only a pid, which windowsOf uses to
  // find the app's windows.
  struct AppElement final : WindowElement {
    explicit AppElement(int p) : pid(p) {}
    int pid;
  };
  const AppWindows* windowsOf(const ElementRef& application) const;

  std::vector<std::shared_ptr<FakeApp>> apps_;
  std::vector<std::function<void(RunningApplicationRef)>> activationObservers_;
  // Starts at 100, so added apps never share self's pid of 1.
  int nextPid_ = 100;
};

}  // namespace tavelin::app::testing
