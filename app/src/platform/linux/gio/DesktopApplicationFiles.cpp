#include "platform/linux/gio/DesktopApplicationFiles.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavelin::app {

namespace fs = std::filesystem;

std::optional<std::string> plistBundleIdentifier(std::string_view plist) {
  constexpr std::string_view key = "<key>CFBundleIdentifier</key>";
  const auto at = plist.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = plist.substr(at + key.size());
  const auto start = rest.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || !rest.substr(start).starts_with("<string>")) return std::nullopt;
  rest.remove_prefix(start + std::string_view("<string>").size());
  const auto end = rest.find("</string>");
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, end));
}

std::optional<ApplicationFiles::Application> DesktopApplicationFiles::applicationAt(const std::string& path) const {
  if (!DesktopEntries::isApplicationBundle(path)) return std::nullopt;
  if (path.ends_with(".desktop")) {
    const auto entry = entries_.entryAt(path);
    if (!entry) return std::nullopt;
    return Application{entry->id};
  }
  std::ifstream file(fs::path(path) / "Contents" / "Info.plist", std::ios::binary);
  if (!file) return Application{};
  const std::string plist{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return Application{plistBundleIdentifier(plist)};
}

}  // namespace tavelin::app
