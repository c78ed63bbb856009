#pragma once

#include <QString>
#include <optional>

#include "controllers/settings/GeneralPaneModel.hpp"
#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "controllers/settings/SequencesPaneModel.hpp"
#include "controllers/settings/SettingsTab.hpp"
#include <optional>

#include "ui/AboutPane.hpp"
#include "ui/settings/PermissionsPane.hpp"
#include "ui/settings/TerminalPane.hpp"
#include "ui/settings/HotkeyField.hpp"

class QWidget;

namespace tavelin::app {

// Which view each tab of the settings window holds, and what those views
// are given.
class SettingsPanes {
 public:
  struct Dependencies {
    AboutPane::Environment about;
    // Each pane's model or environment; a tab left without one shows its
    // placeholder.
    std::optional<TerminalPane::Environment> terminal = std::nullopt;
    std::optional<PermissionsPane::Environment> permissions = std::nullopt;
    std::optional<GeneralPaneModel::Dependencies> general = {};
    std::optional<SequencesPaneModel::Dependencies> sequences = {};
    std::optional<GlobalKeysPaneModel::Dependencies> global = {};
    // Reads key presses for the chord fields and the lists.
    HotkeyField::Translate translate = {};
  };

  explicit SettingsPanes(Dependencies dependencies) : deps_(std::move(dependencies)) {}

  // A new pane for `tab`; the caller takes it.
  QWidget* make(SettingsTab tab) const;

  // The pane's full name, which its tab may shorten ("Global keys" on the tab
  // "Global").
  static QString title(SettingsTab tab);

 private:
  Dependencies deps_;
};

}  // namespace tavelin::app
