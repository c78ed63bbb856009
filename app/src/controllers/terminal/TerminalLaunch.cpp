/*
 * Implements the shared terminal-launch operations: opening an application through the workspace,
 * checking whether a bundle id is running, and running a program off the main thread. Every
 * completion is delivered through the main queue. Program results are turned into a RunOutcome by
 * processOutcome, which names the program by the last component of its path.
 */
#include "controllers/terminal/TerminalLaunch.hpp"

#include <tavelin/text.hpp>

#include <utility>

#include "controllers/KeptOutput.hpp"
#include "platform/ApplicationName.hpp"

namespace tavelin::app {
namespace {

// Trailing slashes are dropped, except for a lone "/". For example, "/usr/bin/" gives "bin", "/"
// stays "/", and "wezterm" (which has no slash) is returned whole.
std::string_view lastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

}  // namespace

TerminalLaunch::System TerminalLaunch::System::of(Environment environment, const Files& files) {
  return {
      .environment = std::move(environment),
      .isExecutableFile = [&files](const std::string& path) { return files.isExecutableFile(path); },
      .displayName = displayNameAtPath,
  };
}

TerminalLaunch::TerminalLaunch(MainQueue& main, Workspace& workspace, Processes& processes, System system)
    : main_(main), workspace_(workspace), processes_(processes), system_(std::move(system)) {}

// The workspace may report on any thread: the handler only posts, and the name
// for the message is worked out beforehand, here on the main thread.
void TerminalLaunch::open(const std::string& url, std::vector<std::string> arguments, bool newInstance,
                          std::function<void(RunOutcome)> completion) {
  const OpenConfiguration configuration{
      .arguments = std::move(arguments), .createsNewInstance = newInstance, .addsToRecentItems = false};
  workspace_.openApplication(
      url, configuration,
      [&main = main_, name = system_.displayName(url), completion = std::move(completion)](OpenResult result) {
        // The handler may run on any thread. It only builds the outcome and posts it, so the
        // completion itself runs on the main thread.
        RunOutcome outcome = result.error ? RunOutcome::failed("Could not open " + name + ": " + *result.error)
                                          : RunOutcome::ran("");
        main.post([completion, outcome = std::move(outcome)] { completion(outcome); });
      });
}

bool TerminalLaunch::isRunning(const std::string& bundleId) const {
  for (const auto& application : workspace_.runningApplications(bundleId)) {
    // Null entries are skipped. Any single copy that has not terminated is enough.
    if (application && !application->isTerminated()) return true;
  }
  return false;
}

void TerminalLaunch::process(std::string path, std::vector<std::string> arguments,
                             std::function<void(RunOutcome)> completion) {
  runInBackground(
      main_,
      [&processes = processes_, path = std::move(path), arguments = std::move(arguments)] {
        // This runs on a background thread and reaches `processes` through a reference, so the
        // queue and the processes must outlive the run.
        return processOutcome(path, processes.run(path, arguments));
      },
      std::move(completion));
}

RunOutcome processOutcome(const std::string& path, const std::expected<ProcessResult, std::string>& result) {
  const std::string name(lastPathComponent(path));
  if (!result) return RunOutcome::failed("Could not run " + name + ": " + result.error());
  if (result->status == 0) return RunOutcome::ran(text::to_valid_utf8(result->standardOutput));
  const std::string error = text::to_valid_utf8(result->standardError);
  const std::string_view trimmed = text::trim(error);
  // Error output that is empty after trimming falls through to the exit line. For example,
  // "/usr/bin/wezterm" exiting with status 2 and no error output gives "wezterm exited 2.".
  if (!trimmed.empty()) return RunOutcome::failed(keptOutput(std::string(trimmed), result->standardErrorDropped));
  return RunOutcome::failed(name + " exited " + std::to_string(result->status) + ".");
}

std::string displayNameAtPath(const std::string& path) { return applicationNameAtPath(path); }

std::string appendingPathComponent(std::string_view base, std::string_view component) {
  std::string joined(base);
  // An empty base still gets the slash, so "" and "x" give "/x", while "/opt/" and "x" give
  // "/opt/x".
  if (joined.empty() || joined.back() != '/') joined += '/';
  return joined.append(component);
}

}  // namespace tavelin::app
