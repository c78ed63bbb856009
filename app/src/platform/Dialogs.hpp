#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tavelin::app {

// What an open panel offers the user.
struct OpenPanelRequest {
  bool applicationsOnly = false;  // only applications: a bundle, or a desktop entry
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
  std::string directory;  // where it opens
  std::string prompt;     // the title of the confirming button
  std::string message = {};  // what the panel asks for, when it says
  bool jsonOnly = false;  // only JSON files
  bool operator==(const OpenPanelRequest&) const = default;

  // A panel that picks one application, opening in this desktop's
  // applications folders.
  static OpenPanelRequest oneApplication(std::string prompt, std::string message = {}) {
    return {.applicationsOnly = true,
            .canChooseDirectories = false,
            .allowsMultipleSelection = false,
            .directory = {},
            .prompt = std::move(prompt),
            .message = std::move(message)};
  }
};

// What a save panel offers the user.
struct SavePanelRequest {
  std::string proposedName;  // the name filled in at first
  std::string prompt;        // the title of the confirming button
  bool jsonOnly = false;     // saves a JSON file
  bool operator==(const SavePanelRequest&) const = default;
};

// A question whose one button does something that cannot be undone, beside
// "Cancel".
struct Confirmation {
  // What the alert's icon says: a choice to weigh, or a loss to beware of.
  enum class Tone { question, warning };
  std::string title;
  std::string message;  // may be empty: the title says it all
  std::string destructiveButton;
  Tone tone = Tone::warning;
  bool operator==(const Confirmation&) const = default;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal alert of the critical style with one button; returns when the
  // user presses it.
  virtual void showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) = 0;

  // A modal open panel: the path of the chosen item, or none when cancelled.
  virtual std::optional<std::string> runOpenPanel(const OpenPanelRequest& request) = 0;

  // A modal save panel: the path to write, or none when cancelled.
  virtual std::optional<std::string> runSavePanel(const SavePanelRequest& request) = 0;

  // A modal alert with the destructive button marked as such and "Cancel":
  // true only when the destructive button was pressed; any other dismissal
  // is "Cancel".
  virtual bool confirm(const Confirmation& confirmation) = 0;
};

}  // namespace tavelin::app
