// The icon a desktop entry names, found the ways entries name them.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "temp_dir.hpp"
#include "platform/linux/qt/DesktopIcons.hpp"

namespace tavelin::app {
namespace {

// A 16×16 PNG written to a temporary folder is named by absolute path in one entry; the others
// name nothing, a path that does not exist, a name found nowhere, and one entry is never written
// at all. Only the first is expected to give an image.
TEST(DesktopIcons, FoundByFileOrInTheSharedPixmapsAndNullWhereThereIsNone) {
  tavelin::testing::TempDir folder;
  const std::string picture = (folder / "term.png").string();
  QImage square(16, 16, QImage::Format_ARGB32);
  square.fill(Qt::darkGreen);
  // Asserting the save rules out the first case failing just because no picture was written.
  ASSERT_TRUE(square.save(QString::fromStdString(picture)));
  const auto entry = [&](const std::string& name, const std::string& iconLine) {
    const std::string path = (folder / (name + ".desktop")).string();
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before iconAt reads it.
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=true\n" << iconLine;
    return path;
  };

  EXPECT_FALSE(DesktopIcons::iconAt(entry("byfile", "Icon=" + picture + "\n")).isNull());
  EXPECT_TRUE(DesktopIcons::iconAt(entry("none", "")).isNull());
  EXPECT_TRUE(DesktopIcons::iconAt(entry("gone", "Icon=/no/such/icon.png\n")).isNull());
  EXPECT_TRUE(DesktopIcons::iconAt(entry("unknown", "Icon=no-such-icon-anywhere\n")).isNull());
  // No file is ever written at this path, so reading the entry itself fails.
  EXPECT_TRUE(DesktopIcons::iconAt((folder / "missing.desktop").string()).isNull());
  // Debian's xterm names "mini.xterm", shipped as mini.xterm_48x48.xpm.
  EXPECT_FALSE(DesktopIcons::iconAt("/usr/share/applications/debian-xterm.desktop").isNull());
}

}  // namespace
}  // namespace tavelin::app
