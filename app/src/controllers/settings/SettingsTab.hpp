#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavelin::app {

// The settings window's tabs, numbered in tab order; Ctrl + number + 1 selects one.
enum class SettingsTab { general = 0, sequences = 1, global = 2, terminal = 3, permissions = 4, about = 5 };

inline constexpr std::array<SettingsTab, 6> allSettingsTabs{SettingsTab::general,  SettingsTab::sequences,
                                                            SettingsTab::global,   SettingsTab::terminal,
                                                            SettingsTab::permissions, SettingsTab::about};

constexpr int rawValue(SettingsTab tab) { return static_cast<int>(tab); }

// The tab at `raw`, or none outside 0 to 5.
constexpr std::optional<SettingsTab> settingsTab(int raw) {
  if (raw < 0 || raw >= static_cast<int>(allSettingsTabs.size())) return std::nullopt;
  return allSettingsTabs[static_cast<std::size_t>(raw)];
}

// The tab's label, also its image's accessible description.
constexpr std::string_view settingsTabLabel(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general: return "General";
    case SettingsTab::sequences: return "Sequences";
    case SettingsTab::global: return "Global";
    case SettingsTab::terminal: return "Terminal";
    case SettingsTab::permissions: return "Permission";
    case SettingsTab::about: return "About";
  }
  return "General";
}

// The name of the symbol drawn on the tab.
constexpr std::string_view settingsTabSymbol(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general: return "gearshape";
    case SettingsTab::sequences: return "keyboard";
    case SettingsTab::global: return "globe";
    case SettingsTab::terminal: return "terminal";
    case SettingsTab::permissions: return "lock.shield";
    case SettingsTab::about: return "info.circle";
  }
  return "gearshape";
}

}  // namespace tavelin::app
