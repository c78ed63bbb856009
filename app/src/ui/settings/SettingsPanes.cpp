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
  return {};
}

QWidget* SettingsPanes::make(SettingsTab tab) const {
  if (tab == SettingsTab::about) return new AboutPane(d_.about);
  if (tab == SettingsTab::terminal && d_.terminal) return new TerminalPane(*d_.terminal);
  if (tab == SettingsTab::permissions && d_.permissions) return new PermissionsPane(*d_.permissions);
  if (tab == SettingsTab::general && d_.general) return new GeneralPane(GeneralPaneModel::make(*d_.general), d_.translate);
  if (tab == SettingsTab::sequences && d_.sequences) {
    return new SequencesPane(SequencesPaneModel::make(*d_.sequences), d_.sequences->dialogs, d_.translate);
  }
  if (tab == SettingsTab::global && d_.global) {
    return new GlobalKeysPane(GlobalKeysPaneModel::make(*d_.global), d_.global->dialogs, d_.translate);
  }
  return new PlaceholderPane(title(tab));
}

}  // namespace tavelin::app
