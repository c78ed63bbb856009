/*
 * Reads a bundle identifier by plain text search rather than an XML parser. It finds the first
 * CFBundleIdentifier key, expects a string element after only white space, and takes its text up
 * to the next closing tag.
 */
#include "platform/linux/foreign/InfoPlist.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavelin::app {

std::optional<std::string> plistBundleIdentifier(std::string_view plist) {
  constexpr std::string_view key = "<key>CFBundleIdentifier</key>";
  constexpr std::string_view open = "<string>";
  const auto at = plist.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = plist.substr(at + key.size());
  // Only white space may stand between a key and its value.
  const auto start = rest.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || !rest.substr(start).starts_with(open)) return std::nullopt;
  rest.remove_prefix(start + open.size());
  // The text is kept as written: entities are not decoded, and an empty element gives an empty
  // string, not none.
  const auto end = rest.find("</string>");
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, end));
}

std::optional<std::string> bundleIdentifierOfBundle(const std::string& bundlePath) {
  // A missing or unreadable file gives none; a binary plist holds no such key text, so it gives
  // none too.
  std::ifstream file(std::filesystem::path(bundlePath) / "Contents" / "Info.plist", std::ios::binary);
  if (!file) return std::nullopt;
  const std::string plist{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return plistBundleIdentifier(plist);
}

}  // namespace tavelin::app
