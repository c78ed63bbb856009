#pragma once

#include <string>

namespace tavelin::app {

// The system the application runs on, as a bug report names it.
class OperatingSystem {
 public:
  virtual ~OperatingSystem() = default;
  // For instance "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0-18-amd64".
  virtual std::string versionDescription() const = 0;
};

}  // namespace tavelin::app
