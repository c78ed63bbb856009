#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "controllers/settings/SettingsWindow.hpp"

class QStackedWidget;

namespace tavelin::app {

class ActivationOnExpose;
class SettingsToolbar;

// The settings window on Qt: a titled, resizable window with the tabs as a
// toolbar along its top and the selected tab's pane under it. The content
// is the pane area; the toolbar is the window's own, as a title bar is.
// Closing only hides it. It carries out what the controller asks and reports
// its size and its closing; it decides nothing itself. Main thread only.
class SettingsWindowView final : public QWidget, public SettingsWindow {
 public:
  // What the window asks of the desktop where Qt has no word for it.
  struct Desktop {
    // Gives the native window the keys as on the user's behalf, where Qt's
    // own request would be refused as focus stealing.
    std::function<void(std::uint64_t nativeWindow)> activate;
  };

  // One pane per tab, in tab order; the window takes them.
  using Panes = std::array<QWidget*, allSettingsTabs.size()>;

  SettingsWindowView(const SettingsWindowLayout& layout, SettingsWindowEvents events, Panes panes,
                     Desktop desktop = {});
  ~SettingsWindowView() override;

  bool isVisible() const override;
  bool isKeyWindow() const override;
  std::optional<SettingsTab> selectedTab() const override;
  void selectTab(SettingsTab tab) override;
  void center() override;
  void makeKeyAndOrderFront() override;
  void performClose() override;

  WindowSize contentSize() const;
  SettingsToolbar& toolbar() const { return *toolbar_; }
  QWidget& pane(SettingsTab tab) const { return *panes_[static_cast<std::size_t>(rawValue(tab))]; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  SettingsWindowEvents events_;
  Panes panes_;
  SettingsToolbar* toolbar_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  ActivationOnExpose* activation_ = nullptr;
  WindowSize reported_{};  // the content size last reported, or laid out
};

}  // namespace tavelin::app
