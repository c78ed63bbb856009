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
  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override;
  // The destructive button takes the destructive role; "Cancel" is the
  // default and the escape button, so Return alone never destroys anything.
  bool confirm(const Confirmation& confirmation) override;
};

}  // namespace tavelin::app
