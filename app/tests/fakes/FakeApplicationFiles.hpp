#pragma once

// Application files whose contents the test sets, recording each
// registration.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ApplicationFiles.hpp"

namespace tavelin::app::testing {

class FakeApplicationFiles final : public ApplicationFiles {
 public:
  std::optional<Application> applicationAt(const std::string& path) const override {
    const auto found = applications.find(path);
    if (found == applications.end()) return std::nullopt;
    return found->second;
  }
  void registerApplication(const std::string& path) override { registered.push_back(path); }

  std::map<std::string, Application> applications;  // path → what it says
  std::vector<std::string> registered;
};

}  // namespace tavelin::app::testing
