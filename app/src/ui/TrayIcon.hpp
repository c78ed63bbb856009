#pragma once

#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

#include "runtime/Published.hpp"

namespace tavelin::app {

class MenuBarPanel;
class PermissionController;

// The application's place in the desktop's system tray: the mark, whole
// while keys reach us and faint while a permission is missing, and a click
// that brings up the panel under it. Where the desktop has no tray, the
// application runs from its chord alone; a tray that turns up later still
// gets the icon.
class TrayIcon final {
 public:
  // Both stay the caller's and outlive the icon.
  TrayIcon(PermissionController& permissions, MenuBarPanel& panel);
  ~TrayIcon();

  // Puts the icon in the tray; false (and a log line) when the desktop has
  // no tray now.
  bool show();

  // The mark drawn in the house colours, for the windows.
  static QIcon mark();
  // The tray's images: the mark in amber, and the same at 45 % opacity.
  static const QIcon& whole();
  static const QIcon& faint();

  // What the icon says to accessibility and in its tooltip.
  QString label() const;
  bool showsWhole() const;
  QSystemTrayIcon& icon() { return icon_; }

 private:
  void follow();
  void activated(QSystemTrayIcon::ActivationReason reason);

  PermissionController& permissions_;
  MenuBarPanel& panel_;
  QSystemTrayIcon icon_;
  bool whole_ = true;
  Subscription grantedObserver_;
};

}  // namespace tavelin::app
