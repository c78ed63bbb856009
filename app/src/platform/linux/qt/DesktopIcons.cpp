/*
 * Reads a desktop entry's Icon key through GLib and resolves it to a QIcon. An absolute path is
 * taken as a file; otherwise the icon theme is tried, then matching files in /usr/share/pixmaps.
 */
#include "platform/linux/qt/DesktopIcons.hpp"

#include <QDir>
#include <QFileInfo>

#include "platform/linux/gio/GlibOwned.hpp"

namespace tavelin::app {
namespace {

QString iconKey(const std::string& entryPath) {
  const GObjectPtr<GDesktopAppInfo> info{g_desktop_app_info_new_from_filename(entryPath.c_str())};
  if (!info) return {};
  const GCharPtr value{g_desktop_app_info_get_string(info.get(), "Icon")};
  return value ? QString::fromUtf8(value.get()).trimmed() : QString();
}

}  // namespace

QIcon DesktopIcons::iconAt(const std::string& entryPath) {
  const QString name = iconKey(entryPath);
  if (name.isEmpty()) return {};
  // An absolute path that does not exist gives a null icon, and neither the theme nor the pixmaps
  // folder is tried.
  if (QFileInfo(name).isAbsolute()) return QFileInfo::exists(name) ? QIcon(name) : QIcon();
  QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull()) return icon;
  const QDir pixmaps(QStringLiteral("/usr/share/pixmaps"));
  // Every match is added to one icon, so for "foo" both foo.png and foo_32x32.xpm become sizes of
  // it; with no match, the null icon from the theme lookup is returned.
  for (const QString& file :
       pixmaps.entryList({name + QStringLiteral(".png"), name + QStringLiteral(".svg"), name + QStringLiteral(".xpm"),
                          name + QStringLiteral("_*.png"), name + QStringLiteral("_*.xpm")},
                         QDir::Files, QDir::Name)) {
    icon.addFile(pixmaps.filePath(file));
  }
  return icon;
}

}  // namespace tavelin::app
