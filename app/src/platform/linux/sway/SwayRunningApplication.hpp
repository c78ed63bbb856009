#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Workspace.hpp"
#include "platform/linux/sway/SwaySession.hpp"

namespace tavelin::app {

// A process with windows under sway. One handle per process, made by
// SwayWorkspace, so handles compare by identity; it remembers the window of
// its that last had the focus, which is the one activation brings back.
class SwayRunningApplication final : public RunningApplication {
 public:
  struct Identity {
    std::optional<std::string> name;
    std::optional<std::string> bundleId;
  };

  SwayRunningApplication(SwaySession& session, int pid, bool self, Identity identity);

  std::optional<std::string> localizedName() const override { return identity_.name; }
  int processIdentifier() const override { return pid_; }
  std::optional<std::string> bundleIdentifier() const override { return identity_.bundleId; }
  bool isTerminated() const override;
  // Focuses its last focused window (or any of its windows).
  bool activate() override;

  void setWindow(std::int64_t conId) { window_ = conId; }
  void forgetWindow() { window_.reset(); }
  std::optional<std::int64_t> window() const { return window_; }

 private:
  SwaySession& session_;
  int pid_;
  bool self_;
  std::optional<unsigned long long> startTime_;
  Identity identity_;
  std::optional<std::int64_t> window_;
};

}  // namespace tavelin::app
