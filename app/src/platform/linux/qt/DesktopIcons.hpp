#pragma once

#include <QIcon>
#include <string>

namespace tavelin::app {

// The icon an application's desktop entry names (its Icon key): an icon of
// the theme in force, a file, or a picture in the shared pixmaps folder,
// where Debian's packages put theirs with their size in the name
// ("mini.xterm_48x48.xpm"). A null icon when the entry names none that can
// be found.
struct DesktopIcons {
  static QIcon iconAt(const std::string& entryPath);
};

}  // namespace tavelin::app
