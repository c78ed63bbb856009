#pragma once

#include <optional>
#include <string>

namespace tavelin::app {

// What an open panel offers the user.
struct OpenPanelRequest {
  bool applicationsOnly = false;  // only applications: a bundle, or a desktop entry
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
  std::string directory;  // where it opens
  std::string prompt;     // the title of the confirming button
  std::string message = {};  // what the panel asks for, when it says
  bool operator==(const OpenPanelRequest&) const = default;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal alert of the critical style with one button; returns when the
  // user presses it.
  virtual void showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) = 0;

  // A modal open panel: the path of the chosen item, or none when cancelled.
  virtual std::optional<std::string> runOpenPanel(const OpenPanelRequest& request) = 0;
};

}  // namespace tavelin::app
