#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelin::app {

// The CFBundleIdentifier an XML property list gives, or none.
std::optional<std::string> plistBundleIdentifier(std::string_view plist);

// The bundle id an application bundle states in its Contents/Info.plist, or
// none when there is no such file or it does not say.
std::optional<std::string> bundleIdentifierOfBundle(const std::string& bundlePath);

}  // namespace tavelin::app
