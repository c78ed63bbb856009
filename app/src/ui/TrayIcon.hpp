#pragma once

#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "runtime/Published.hpp"

namespace tavelin::app {

class MenuBarPanel;
class MenuBarPanelModel;

// The application's place in the desktop's system tray: the mark, whole
// while keys reach us and faint while a capability is missing or the
// activation chord could not be had, and a click
// that brings up the panel under it. Where the desktop has no tray, the
// application runs from its chord alone; a tray that turns up later still
// gets the icon.
class TrayIcon final {
 public:
  // The panel, made when first asked for: the first click on the icon. A
  // desktop without a tray never needs it.
  using PanelSource = std::function<MenuBarPanel&()>;

  // The model stays the caller's and outlives the icon.
  TrayIcon(MenuBarPanelModel& model, PanelSource panel);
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
  QSystemTrayIcon& icon();

 private:
  void follow();
  void activated(QSystemTrayIcon::ActivationReason reason);

  MenuBarPanelModel& model_;
  PanelSource panel_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  bool whole_ = true;
  Subscription trayObserver_;
};

}  // namespace tavelin::app
