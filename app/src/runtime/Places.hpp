#pragma once

#include <optional>
#include <string>

#include "platform/Environment.hpp"

namespace tavelin::app {

// Where Tavelin keeps its files, by the XDG base directory rules: a variable
// that is unset, empty or not an absolute path is ignored and its default
// under HOME taken instead.
struct Places {
  std::string config;   // $XDG_CONFIG_HOME/tavelin/config.json, else ~/.config/tavelin/config.json
  std::string log;      // $XDG_STATE_HOME/tavelin/tavelin.log, else ~/.local/state/tavelin/tavelin.log
  std::string runtime;  // $XDG_RUNTIME_DIR/tavelin, else /tmp/tavelin-<uid>: the lock and the socket
  // Where earlier versions kept the configuration and the log, under HOME;
  // nothing without a HOME.
  std::optional<std::string> oldConfig;
  std::optional<std::string> oldLog;

  // Without a HOME the configuration goes under the working folder (as the
  // store always did) and the log into the temporary folder, never into a
  // folder named after a variable that is not there.
  static Places of(const Environment& environment, unsigned long uid);

  // This process's places: its environment and effective user.
  static Places current();

  bool operator==(const Places&) const = default;
};

}  // namespace tavelin::app
