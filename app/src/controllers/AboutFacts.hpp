#pragma once

#include <string>

#include <tavelin/config.hpp>

#include "controllers/AppVersion.hpp"

namespace tavelin::app {

// The sentences of the About pane's facts.
struct AboutFacts {
  // "2.7.1 (42)", or "2.7.0 (42) · core 2.7.1" when the installation states
  // another version than the one built in.
  static std::string versionText(const AppVersion& version, const std::string& core);
  // "17 sequences · 0 global", "1 sequence · 3 global".
  static std::string bindingsText(const Settings& settings);
  // A long path shortened for one line: the home folder as "~", and with five
  // pieces or more only the first two and the last two around "…".
  static std::string foldPath(const std::string& path, const std::string& home);
  // What the version row copies for a bug report.
  static std::string copyText(const AppVersion& version, const std::string& core, const std::string& system);
};

}  // namespace tavelin::app
