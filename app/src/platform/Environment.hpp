#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavelin::app {

// One variable of the process environment (SHELL, PATH, HOME, …), or nothing
// when it is not set. Injected so tests can give their own.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

}  // namespace tavelin::app
