#pragma once

#include "platform/linux/gio/DesktopEntries.hpp"
#include "platform/linux/gio/SystemRoles.hpp"

namespace tavelin::app {

// The desktop's applications and choices as GIO reads them: the entries of
// the XDG data folders, the defaults of mimeapps.list, and PATH. Holds no
// state of its own; GIO follows changes to the files.
class GioRoleDesktop final : public RoleDesktop {
 public:
  std::optional<DesktopEntry> entry(std::string_view id) const override;
  std::optional<DesktopEntry> defaultHandler(std::string_view contentType) const override;
  std::optional<DesktopEntry> withCategory(std::string_view category) const override;
  std::optional<DesktopEntry> withKeyword(std::string_view keyword) const override;
  std::optional<DesktopEntry> runningProgram(std::string_view program) const override;
  std::optional<std::string> program(std::string_view name) const override;

 private:
  DesktopEntries entries_;
};

}  // namespace tavelin::app
