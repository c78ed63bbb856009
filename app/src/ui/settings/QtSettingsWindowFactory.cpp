/*
 * Each build makes a fresh pane for every tab and stores it at the tab's raw value in the array.
 * It passes those panes, the events and the desktop to a new settings window, which also gets the
 * application actions.
 */
#include "ui/settings/QtSettingsWindowFactory.hpp"

#include "ui/settings/SettingsPanes.hpp"

namespace tavelin::app {

std::unique_ptr<SettingsWindow> QtSettingsWindowFactory::build(const SettingsWindowLayout& layout,
                                                               SettingsWindowEvents events) {
  SettingsWindowView::Panes panes{};
  for (const SettingsTab tab : allSettingsTabs) panes[static_cast<std::size_t>(rawValue(tab))] = panes_.make(tab);
  auto window = std::make_unique<SettingsWindowView>(layout, std::move(events), panes, desktop_);
  window->addActions(applicationActions_);
  return window;
}

}  // namespace tavelin::app
