#pragma once

#include <filesystem>
#include <string_view>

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
  std::vector<DesktopEntry> entriesWithCategory(std::string_view category) const override;

  // The program an application location runs, links followed: an entry's
  // command found through PATH, or the program a location names itself.
  std::optional<std::string> programAt(const std::string& url) const;
  // What the desktop calls the application at `url`: an entry's Name; for a
  // program, the Name of the entry running the same program, else the real
  // program's file name (x-terminal-emulator is only a link to one).
  std::optional<std::string> nameAt(const std::string& url) const;

  // Whether an entry whose command is `executable` runs `wanted` (both real
  // paths). Debian's x-terminal-emulator often leads to a `.wrapper` script
  // beside the terminal it starts (xfce4-terminal.wrapper): that is the same
  // program, so it is shown by the terminal's own entry.
  static bool runsSameProgram(const std::filesystem::path& executable, const std::filesystem::path& wanted);
  static constexpr std::string_view kWrapperSuffix = ".wrapper";

 private:
  DesktopEntries entries_;
};

}  // namespace tavelin::app
