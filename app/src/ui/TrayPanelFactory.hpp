#pragma once

#include <memory>

#include "ui/MenuBarPanel.hpp"

namespace tavelin::app {

// Makes the tray panel on its first use (the first click on the icon), as the
// window factories make the windows: a desktop without a tray never needs it.
class TrayPanelFactory {
 public:
  explicit TrayPanelFactory(MenuBarPanel::Environment environment) : environment_(std::move(environment)) {}

  MenuBarPanel& panel();

 private:
  MenuBarPanel::Environment environment_;
  std::unique_ptr<MenuBarPanel> panel_;
};

}  // namespace tavelin::app
