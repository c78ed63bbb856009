#pragma once

#include <optional>
#include <string>

namespace tavelin::app {

// Applications as files on disk: what the one stored at a path calls itself,
// and making it known to the system's index of applications.
class ApplicationFiles {
 public:
  struct Application {
    // None when the application does not say.
    std::optional<std::string> bundleIdentifier;
    bool operator==(const Application&) const = default;
  };

  virtual ~ApplicationFiles() = default;

  // The application at `path`, or none when nothing there reads as one.
  virtual std::optional<Application> applicationAt(const std::string& path) const = 0;

  // Asks the system to index the application at `path`, so that it can be
  // found by its id afterwards if the system looks where it is.
  virtual void registerApplication(const std::string& path) = 0;
};

}  // namespace tavelin::app
