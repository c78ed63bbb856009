#include "platform/linux/gio/DesktopApplicationFiles.hpp"

#include "platform/linux/foreign/InfoPlist.hpp"

namespace tavelin::app {

std::optional<ApplicationFiles::Application> DesktopApplicationFiles::applicationAt(const std::string& path) const {
  if (!DesktopEntries::isApplicationBundle(path)) return std::nullopt;
  if (path.ends_with(".desktop")) {
    // An entry outside the applications folders is named by its file name,
    // the id it would have inside them.
    const auto entry = entries_.entryAt(path);
    if (!entry) return std::nullopt;
    return Application{entry->id};
  }
  return Application{bundleIdentifierOfBundle(path)};
}

}  // namespace tavelin::app
