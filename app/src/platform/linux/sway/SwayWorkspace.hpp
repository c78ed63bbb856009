#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Workspace.hpp"
#include "platform/linux/gio/DesktopEntries.hpp"
#include "platform/linux/sway/SwayRunningApplication.hpp"
#include "platform/linux/sway/SwaySession.hpp"

namespace tavelin::app {

// The workspace under sway: running applications, the one in front and
// activations from sway's tree and focus events; installed applications,
// launching and the file manager from `entries`, a workspace that knows no
// windows. While a window of this process has the focus, the application in
// front is the one whose window had it before: that is the one the typing
// window returns to and whose window it moves. Main thread only.
class SwayWorkspace final : public Workspace {
 public:
  SwayWorkspace(SwaySession& session, Workspace& entries);

  std::optional<std::string> urlForApplication(const std::string& bundleId) const override {
    return entries_.urlForApplication(bundleId);
  }
  std::vector<std::string> urlsForApplications(const std::string& bundleId) const override {
    return entries_.urlsForApplications(bundleId);
  }
  bool isApplicationBundle(const std::string& path) const override { return entries_.isApplicationBundle(path); }
  std::optional<std::string> applicationName(const std::string& url) const override {
    return entries_.applicationName(url);
  }
  std::optional<std::string> applicationProgram(const std::string& url) const override {
    return entries_.applicationProgram(url);
  }
  std::vector<std::string> installedTerminals() const override { return entries_.installedTerminals(); }
  void openApplication(const std::string& url, const OpenConfiguration& configuration,
                       std::function<void(OpenResult)> completion) override;

  RunningApplicationRef frontmostApplication() const override;
  RunningApplicationRef currentApplication() const override;
  std::vector<RunningApplicationRef> runningApplications(const std::string& bundleId) const override;
  void onDidActivateApplication(std::function<void(RunningApplicationRef)> observer) override;
  void activateSelf() override;
  void revealInFileManager(const std::vector<std::string>& paths,
                           std::function<void(std::optional<std::string>)> completion) override {
    entries_.revealInFileManager(paths, std::move(completion));
  }
  std::optional<std::string> openURL(const std::string& url) override { return entries_.openURL(url); }

  // The handle of the process owning `window`, which it now remembers.
  std::shared_ptr<SwayRunningApplication> handleFor(const SwayWindow& window) const;

 private:
  SwayRunningApplication::Identity identify(const SwayWindow& window) const;

  SwaySession& session_;
  Workspace& entries_;
  DesktopEntries desktopEntries_;
  mutable std::map<int, std::shared_ptr<SwayRunningApplication>> registry_;
  std::vector<std::function<void(RunningApplicationRef)>> observers_;
  std::weak_ptr<SwayRunningApplication> lastActive_;
};

}  // namespace tavelin::app
