#pragma once

#include "platform/ApplicationRoles.hpp"
#include "platform/linux/gio/SystemRoles.hpp"

namespace tavelin::app {

// The roles as the stand-in table fills them from the desktop's entries and
// mimeapps.list choices.
class GioApplicationRoles final : public ApplicationRoles {
 public:
  explicit GioApplicationRoles(const RoleDesktop& desktop) : desktop_(desktop) {}
  std::optional<std::string> entryIdFilling(const std::string& bundleId) const override;

 private:
  const RoleDesktop& desktop_;
};

}  // namespace tavelin::app
