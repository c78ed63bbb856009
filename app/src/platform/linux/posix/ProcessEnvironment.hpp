#pragma once

#include <optional>
#include <string>

#include "platform/Environment.hpp"

namespace tavelin::app {

// The login shell of the user database's entry for this process's user, or
// nothing when there is no entry or it names no shell.
std::optional<std::string> userDatabaseShell();

// This process's environment. A session started without SHELL (a service
// manager, an autostart entry, a bare `env -i`) still has a login shell: the
// one the user database records. Falling through to a fixed path instead
// would make every command fail on a machine where that shell is not
// installed.
Environment processEnvironment();

}  // namespace tavelin::app
