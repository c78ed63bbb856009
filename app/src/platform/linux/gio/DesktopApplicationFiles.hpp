#pragma once

#include <optional>
#include <string>

#include "platform/ApplicationFiles.hpp"
#include "platform/linux/gio/DesktopEntries.hpp"

namespace tavelin::app {

// Applications as files here: a desktop entry, whose id is its bundle id, or
// an application bundle of another system, which states its id in its
// Info.plist but cannot run here.
class DesktopApplicationFiles final : public ApplicationFiles {
 public:
  std::optional<Application> applicationAt(const std::string& path) const override;

  // GIO follows the applications folders by itself, and finds no entry by id
  // anywhere else, so there is nothing to ask of it.
  void registerApplication(const std::string&) override {}

 private:
  DesktopEntries entries_;
};

}  // namespace tavelin::app
