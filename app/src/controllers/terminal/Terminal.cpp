#include "controllers/terminal/Terminal.hpp"

#include "platform/ApplicationName.hpp"

namespace tavelin::app {

Terminal::Terminal(const std::string& id, const Workspace& workspace, const DisplayName& displayName) {
  if (auto option = recognised_terminal(id)) {
    bundleId = std::move(option->bundle_id);
    name = std::move(option->name);
    driver = option->driver;
    recognised = true;
    url = workspace.urlForApplication(bundleId);
    // What stands in for it here goes by its own name: the fallback is
    // whichever terminal this desktop starts.
    if (auto named = url ? workspace.applicationName(*url) : std::nullopt; named && !named->empty()) {
      name = std::move(*named);
    }
    // With nothing standing in for the fallback, it goes by what it is here
    // rather than by another system's terminal.
    if (!url && same_bundle_id(bundleId, fallback_terminal())) name = std::string(kMissingFallbackName);
    return;
  }
  bundleId = id;
  driver = terminal_driver(id);
  url = workspace.urlForApplication(id);
  if (url) {
    name = workspace.applicationName(*url).value_or(withoutApplicationSuffix(displayName(*url)));
    // A terminal program whose command line is known is driven as well as
    // a catalogue terminal, though by its -e driver.
    const auto program = workspace.applicationProgram(*url);
    recognised = program && is_known_terminal_program(*program);
  }
  // A location with no name to show (a bare "/") says less than the id.
  if (name.empty()) name = id;
}

std::vector<Terminal> Terminal::list(const Store& store, const Workspace& workspace, const DisplayName& displayName) {
  std::vector<std::string> installed;
  for (const auto& option : terminal_options()) {
    if (workspace.urlForApplication(option.bundle_id)) installed.push_back(option.bundle_id);
  }
  for (auto& found : workspace.installedTerminals()) installed.push_back(std::move(found));
  std::vector<Terminal> terminals;
  for (const auto& id : store.terminal_list(installed)) terminals.emplace_back(id, workspace, displayName);
  return terminals;
}

}  // namespace tavelin::app
