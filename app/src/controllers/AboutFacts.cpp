/*
 * Builds the About pane's display strings from plain values. Each static function takes version,
 * settings or path data and returns one string, with no shared state and no order of calls.
 */
#include "controllers/AboutFacts.hpp"

#include <vector>

namespace tavelin::app {

std::string AboutFacts::versionText(const AppVersion& version, const std::string& core) {
  std::string text = version.shortVersion + " (" + version.build + ")";
  // The core version is added only when it differs: short version "2.7.0", build "42" and core
  // "2.7.1" give "2.7.0 (42) · core 2.7.1".
  if (version.shortVersion != core) text += " · core " + core;
  return text;
}

std::string AboutFacts::bindingsText(const Settings& settings) {
  const std::size_t sequences = settings.sequences.size();
  return std::to_string(sequences) + (sequences == 1 ? " sequence" : " sequences") + " · " +
         std::to_string(settings.global_keys.size()) + " global";
}

std::string AboutFacts::foldPath(const std::string& path, const std::string& home) {
  std::string shown = path;
  // Only the home folder itself or a path inside it: /home/ann is not in /home/an.
  if (!home.empty() && home != "/" && path.starts_with(home) &&
      (path.size() == home.size() || path[home.size()] == '/' || home.back() == '/')) {
    // When home ends in a slash, the tilde keeps that slash: home "/home/ann/" and path
    // "/home/ann/src" give "~/src".
    shown = "~" + path.substr(home.back() == '/' ? home.size() - 1 : home.size());
  }
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= shown.size()) {
    const std::size_t slash = shown.find('/', start);
    const std::size_t end = slash == std::string::npos ? shown.size() : slash;
    if (end > start) pieces.push_back(shown.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (pieces.size() < 5) return shown;
  const std::size_t n = pieces.size();
  // Empty pieces from doubled or edge slashes were skipped, so "~/a/b/c/d" counts five pieces and
  // folds to "~/a/…/c/d".
  return pieces[0] + "/" + pieces[1] + "/…/" + pieces[n - 2] + "/" + pieces[n - 1];
}

std::string AboutFacts::copyText(const AppVersion& version, const std::string& core, const std::string& system) {
  return "Tavelin " + version.shortVersion + " (" + version.build + ") · core " + core + " · " + system;
}

}  // namespace tavelin::app
