#pragma once

#include <QList>

#include "controllers/settings/SettingsWindow.hpp"
#include "ui/settings/SettingsWindowView.hpp"

class QAction;

namespace tavelin::app {

class SettingsPanes;

// Makes the Qt settings window with a pane on each tab.
class QtSettingsWindowFactory final : public SettingsWindowFactory {
 public:
  // `panes` and `applicationActions` (quitting, say, which keep their
  // shortcuts while the settings window has the keys) outlive every window
  // made.
  explicit QtSettingsWindowFactory(const SettingsPanes& panes, QList<QAction*> applicationActions = {},
                                   SettingsWindowView::Desktop desktop = {})
      : panes_(panes), applicationActions_(std::move(applicationActions)), desktop_(std::move(desktop)) {}

  std::unique_ptr<SettingsWindow> build(const SettingsWindowLayout& layout, SettingsWindowEvents events) override;

 private:
  const SettingsPanes& panes_;
  QList<QAction*> applicationActions_;
  SettingsWindowView::Desktop desktop_;
};

}  // namespace tavelin::app
