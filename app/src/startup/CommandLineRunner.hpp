#pragma once

#include <optional>

#include "platform/Bundle.hpp"
#include "runtime/Places.hpp"

namespace tavelin::app {

// Answers what the command line asks for without starting the launcher:
// --help, --version and --check need no display; --show and --settings ask
// the running copy and never become it. The exit status when answered; none
// when the launcher is to start.
std::optional<int> runCommandLine(int argc, char** argv, const Bundle& bundle, const Places& places);

}  // namespace tavelin::app
