#pragma once

#include "platform/Dialogs.hpp"

namespace tavelin::app {

class QtDialogs final : public Dialogs {
 public:
  void showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) override;
  // Applications here are desktop entries (or a folder named like a bundle);
  // a folder that does not exist on this system opens the applications folder
  // instead.
  std::optional<std::string> runOpenPanel(const OpenPanelRequest& request) override;
};

}  // namespace tavelin::app
