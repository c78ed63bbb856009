/*
 * Reads the whole file as bytes and runs the core's file checks on it, spelling chords the way the
 * application shows them. With no problems it parses the settings only to count sequences and
 * global keys, and reports status 0. Otherwise it writes one line per problem and reports status
 * 1.
 */
#include "runtime/ConfigCheck.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <tavelin/config.hpp>
#include <tavelin/store.hpp>

#include "runtime/ChordText.hpp"

namespace tavelin::app {

ConfigCheck::Report ConfigCheck::of(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  // A missing path makes is_directory false without throwing, so the open below reports it along
  // with the system's reason.
  if (std::filesystem::is_directory(file, error)) return {name + ": is a folder, not a file.\n", 1};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {name + ": cannot be read: " + std::strerror(errno) + ".\n", 1};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return {name + ": cannot be read.\n", 1};
  const std::string json = std::move(bytes).str();

  const std::vector<FileProblem> problems = file_problems(json, kChordSpelling);
  if (problems.empty()) {
    const auto settings = settings_from_json(json);
    // Counts fall back to 0 if the parse gives no settings.
    const std::size_t sequences = settings ? settings->sequences.size() : 0;
    const std::size_t keys = settings ? settings->global_keys.size() : 0;
    return {name + ": no problems · " + std::to_string(sequences) + " sequences · " + std::to_string(keys) +
                " global keys\n",
            0};
  }
  std::string text;
  for (const FileProblem& problem : problems) {
    text += name + ":";
    if (problem.line > 0) text += std::to_string(problem.line) + ":" + std::to_string(problem.column) + ":";
    text += " " + problem.message + "\n";
  }
  return {std::move(text), 1};
}

}  // namespace tavelin::app
