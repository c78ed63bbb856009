/*
 * Looks up environment variables for the rest of the program, and fills an empty or missing SHELL
 * from the user database entry of the real user id.
 */
#include "platform/linux/posix/ProcessEnvironment.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tavelin::app {

std::optional<std::string> userDatabaseShell() {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr || entry->pw_shell == nullptr || *entry->pw_shell == '\0') return std::nullopt;
  return std::string(entry->pw_shell);
}

Environment processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    // An empty SHELL counts as missing too; every other variable passes through as it is, an empty
    // value included.
    if (name == "SHELL" && (value == nullptr || *value == '\0')) return userDatabaseShell();
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

}  // namespace tavelin::app
