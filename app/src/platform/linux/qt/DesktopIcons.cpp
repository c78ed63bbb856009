#include "platform/linux/qt/DesktopIcons.hpp"

#include <QDir>
#include <QFileInfo>
#include <gio/gdesktopappinfo.h>

namespace tavelin::app {
namespace {

QString iconKey(const std::string& entryPath) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entryPath.c_str());
  if (!info) return {};
  gchar* value = g_desktop_app_info_get_string(info, "Icon");
  const QString key = value ? QString::fromUtf8(value).trimmed() : QString();
  g_free(value);
  g_object_unref(info);
  return key;
}

}  // namespace

QIcon DesktopIcons::iconAt(const std::string& entryPath) {
  const QString name = iconKey(entryPath);
  if (name.isEmpty()) return {};
  if (QFileInfo(name).isAbsolute()) return QFileInfo::exists(name) ? QIcon(name) : QIcon();
  QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull()) return icon;
  const QDir pixmaps(QStringLiteral("/usr/share/pixmaps"));
  for (const QString& file :
       pixmaps.entryList({name + QStringLiteral(".png"), name + QStringLiteral(".svg"), name + QStringLiteral(".xpm"),
                          name + QStringLiteral("_*.png"), name + QStringLiteral("_*.xpm")},
                         QDir::Files, QDir::Name)) {
    icon.addFile(pixmaps.filePath(file));
  }
  return icon;
}

}  // namespace tavelin::app
