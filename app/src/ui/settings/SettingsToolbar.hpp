#pragma once

#include <QTabBar>
#include <optional>

#include "controllers/settings/SettingsTab.hpp"
#include "ui/AccessibleItems.hpp"

namespace tavelin::app {

// The settings window's tabs as a toolbar: one tab per SettingsTab in order,
// each its symbol over its label. A real tab bar, so it is reached with Tab,
// moved along with the arrow keys and read as a list of page tabs whose
// names are the labels, the one shown selected.
class SettingsToolbar final : public QTabBar, public AccessibleItems {
 public:
  static constexpr int kHeight = 56;

  explicit SettingsToolbar(QWidget* parent = nullptr);

  std::optional<SettingsTab> selectedTab() const { return settingsTab(currentIndex()); }
  void selectTab(SettingsTab tab) { setCurrentIndex(rawValue(tab)); }

  int accessibleItemCount() const override { return count(); }
  QAccessible::Role accessibleItemRole(int) const override { return QAccessible::PageTab; }
  QString accessibleItemName(int index) const override { return tabText(index); }
  bool accessibleItemSelected(int index) const override { return index == currentIndex(); }
  QRect accessibleItemRect(int index) const override { return tabRect(index); }
  void pressAccessibleItem(int index) override { setCurrentIndex(index); }

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int hovered_ = -1;
};

}  // namespace tavelin::app
