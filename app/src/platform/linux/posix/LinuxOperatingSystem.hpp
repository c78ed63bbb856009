#pragma once

#include <string>
#include <string_view>

#include "platform/OperatingSystem.hpp"

namespace tavelin::app {

// The distribution's name from os-release and the kernel's from uname.
class LinuxOperatingSystem final : public OperatingSystem {
 public:
  std::string versionDescription() const override;

  // PRETTY_NAME of an os-release text, unquoted; empty when it has none.
  static std::string prettyName(std::string_view osRelease);
  // The distribution and the kernel joined with " · ", either alone when
  // the other is unknown.
  static std::string describe(const std::string& distribution, const std::string& kernel);
};

}  // namespace tavelin::app
