#pragma once

#include <string>

namespace tavelin::app {

class Bundle;

// The versions the installation states, "?" for one it does not.
struct AppVersion {
  std::string shortVersion;
  std::string build;

  static AppVersion read(const Bundle& bundle);
};

}  // namespace tavelin::app
