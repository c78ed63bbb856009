/*
 * Makes the panel from the stored environment on the first call and returns that same panel
 * afterwards.
 */
#include "ui/TrayPanelFactory.hpp"

namespace tavelin::app {

MenuBarPanel& TrayPanelFactory::panel() {
  if (!panel_) panel_ = std::make_unique<MenuBarPanel>(environment_);
  return *panel_;
}

}  // namespace tavelin::app
