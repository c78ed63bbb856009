#pragma once

#include <optional>
#include <string>

namespace tavelin::app {

// The shell named by `shell` (the value of SHELL), or "/bin/zsh" when that is
// unset or empty: an empty SHELL names no program at all, so it counts as
// unset rather than turning every command into "could not start".
inline std::string userShell(const std::optional<std::string>& shell) {
  return shell && !shell->empty() ? *shell : "/bin/zsh";
}

}  // namespace tavelin::app
