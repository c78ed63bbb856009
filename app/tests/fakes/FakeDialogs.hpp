/*
 * Stands in for the platform dialogs. Every call is recorded in call order and answered from a
 * field the test sets, and the answer stays the same on each call until the test changes it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.hpp"

namespace tavelin::app::testing {

class FakeDialogs final : public Dialogs {
 public:
  struct Alert {
    std::string title;
    std::string text;
    std::string button;
    // Defaulted equality lets a test compare the whole alerts list with an expected one.
    bool operator==(const Alert&) const = default;
  };

  void showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) override {
    alerts.push_back({title, text, button});
  }

  std::optional<std::string> runOpenPanel(const OpenPanelRequest& request) override {
    openPanels.push_back(request);
    // Gives the same path for every panel, so a test that needs a different pick sets chosenPath
    // between calls.
    return chosenPath;
  }

  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override {
    savePanels.push_back(request);
    return savePath;
  }

  bool confirm(const Confirmation& confirmation) override {
    confirmations.push_back(confirmation);
    return confirms;
  }

  std::vector<Alert> alerts;
  std::vector<OpenPanelRequest> openPanels;
  std::optional<std::string> chosenPath;  // what the user picks; none cancels
  std::vector<SavePanelRequest> savePanels;
  std::optional<std::string> savePath;  // where the user saves; none cancels
  std::vector<Confirmation> confirmations;
  bool confirms = true;  // the destructive button, else "Cancel"
};

}  // namespace tavelin::app::testing
