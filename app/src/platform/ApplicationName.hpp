#pragma once

#include <string>
#include <string_view>

#include <tavelin/text.hpp>

namespace tavelin::app {

// `name` less the ".app" of an application bundle (in any case) or the
// ".desktop" of an application entry: people know applications by name, not
// by the form they are stored in. A name that is nothing but the suffix stays.
inline std::string withoutApplicationSuffix(std::string_view name) {
  for (const std::string_view suffix : {std::string_view(".app"), std::string_view(".desktop")}) {
    if (name.size() > suffix.size() &&
        text::equal_ignoring_ascii_case(name.substr(name.size() - suffix.size()), suffix)) {
      name.remove_suffix(suffix.size());
      break;
    }
  }
  return std::string(name);
}

// The path's last component (trailing slashes ignored), less its application
// suffix.
inline std::string applicationNameAtPath(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (const auto slash = path.rfind('/'); slash != std::string_view::npos && path.size() > 1) {
    path.remove_prefix(slash + 1);
  }
  return withoutApplicationSuffix(path);
}

}  // namespace tavelin::app
