/*
 * Builds a one-line description of the system. The first os-release file that opens gives
 * PRETTY_NAME, uname gives the kernel's name and release, and describe joins the two, falling back
 * to "Linux" when both are empty.
 */
#include "platform/linux/posix/LinuxOperatingSystem.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace tavelin::app {

std::string LinuxOperatingSystem::prettyName(std::string_view osRelease) {
  std::string found;
  std::istringstream lines{std::string(osRelease)};
  for (std::string line; std::getline(lines, line);) {
    constexpr std::string_view key = "PRETTY_NAME=";
    if (!line.starts_with(key)) continue;
    std::string value = line.substr(key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    // Shell-style quoting: single or double quotes, backslash escapes inside double.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      const char quote = value.front();
      std::string unquoted;
      for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // Inside double quotes a backslash is dropped and the next character is kept, so "a\"b"
        // becomes a"b. A backslash just before the closing quote is kept as it is.
        if (quote == '"' && value[i] == '\\' && i + 2 < value.size()) ++i;
        unquoted.push_back(value[i]);
      }
      value = unquoted;
    }
    found = value;  // the last assignment wins, as in a shell
  }
  return found;
}

std::string LinuxOperatingSystem::describe(const std::string& distribution, const std::string& kernel) {
  if (distribution.empty()) return kernel;
  if (kernel.empty()) return distribution;
  return distribution + " · " + kernel;
}

std::string LinuxOperatingSystem::versionDescription() const {
  std::string distribution;
  // Only the first file that opens is read; the second is never consulted, even when the first has
  // no PRETTY_NAME.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    distribution = prettyName(text.str());
    break;
  }
  std::string kernel;
  utsname name{};
  if (uname(&name) == 0) kernel = std::string(name.sysname) + " " + name.release;
  const std::string described = describe(distribution, kernel);
  return described.empty() ? "Linux" : described;
}

}  // namespace tavelin::app
