#pragma once

#include <string_view>

#include <tavelin/config.hpp>

#include "platform/ApplicationRoles.hpp"

namespace tavelin::app {

// What a first start writes: the portable defaults with each application
// they name by role replaced by the desktop entry of the application that
// fills that role here, described by the role in plain words ("Web browser").
// A role nothing fills is left out, and the log says which in one line.
// Everything else is default_settings() unchanged.
Settings firstRunDefaults(const ApplicationRoles& roles);

// The plain words for the role of a default application id, or empty for
// any other id.
std::string_view roleDescription(std::string_view bundleId);

}  // namespace tavelin::app
