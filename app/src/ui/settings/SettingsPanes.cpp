/*
 * Maps each settings tab to its full title and to a newly built pane. About always gets its real
 * pane. Every other tab gets its real pane only when its dependencies were given, and otherwise a
 * placeholder showing the tab's title.
 */
#include "ui/settings/SettingsPanes.hpp"

#include "ui/settings/GeneralPane.hpp"
#include "ui/settings/GlobalKeysPane.hpp"
#include "ui/settings/PlaceholderPane.hpp"
#include "ui/settings/SequencesPane.hpp"

namespace tavelin::app {

QString SettingsPanes::title(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general: return QStringLiteral("General");
    case SettingsTab::sequences: return QStringLiteral("Sequences");
    case SettingsTab::global: return QStringLiteral("Global keys");
    case SettingsTab::terminal: return QStringLiteral("Terminal");
    case SettingsTab::permissions: return QStringLiteral("Permissions");
    case SettingsTab::about: return QStringLiteral("About");
  }
  // Reached only for a value outside the six cases, which gets an empty title.
  return {};
}

QWidget* SettingsPanes::make(SettingsTab tab) const {
  if (tab == SettingsTab::about) return new AboutPane(deps_.about);
  if (tab == SettingsTab::terminal && deps_.terminal) return new TerminalPane(*deps_.terminal);
  if (tab == SettingsTab::permissions && deps_.permissions) return new PermissionsPane(*deps_.permissions);
  // Each call builds a new model from the stored dependencies, so two panes made for the same tab
  // do not share one.
  if (tab == SettingsTab::general && deps_.general) {
    return new GeneralPane(GeneralPaneModel::make(*deps_.general), deps_.translate);
  }
  if (tab == SettingsTab::sequences && deps_.sequences) {
    return new SequencesPane(SequencesPaneModel::make(*deps_.sequences), deps_.sequences->dialogs, deps_.translate);
  }
  if (tab == SettingsTab::global && deps_.global) {
    return new GlobalKeysPane(GlobalKeysPaneModel::make(*deps_.global), deps_.global->dialogs, deps_.translate);
  }
  return new PlaceholderPane(title(tab));
}

}  // namespace tavelin::app
