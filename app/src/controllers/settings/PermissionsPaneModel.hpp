#pragma once

#include <array>
#include <string>
#include <string_view>

#include "controllers/PermissionController.hpp"
#include "runtime/Published.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {

// Everything the Permission tab shows: a card for each thing Tavelin needs
// this desktop to let it do, derived from what the permission controller last
// found, so the tab follows each re-check by itself; and what a card's button
// does. Main thread only.
class PermissionsPaneModel {
 public:
  static constexpr std::string_view kLead =
      "What this desktop lets Tavelin do. Tavelin checks again every few seconds";
  static constexpr std::string_view kCheckAgain = "Check again";

  struct Card {
    Permission permission;
    std::string_view title;
    Status status;
    std::string_view explanation;  // what it is for
    std::string detail;            // what the last check found, or what is missing
    bool checkAgain = false;       // the button, shown while blocked
    bool operator==(const Card&) const = default;
  };

  struct State {
    std::array<Card, allPermissions.size()> cards;
    bool operator==(const State&) const = default;
  };

  // The controller outlives the model.
  explicit PermissionsPaneModel(PermissionController& permissions);

  Published<State>& state() { return state_; }

  // Follows the controller's last answer.
  void refresh();

  // A card's "Check again": asks the desktop now rather than at the next
  // poll; the card follows the answer.
  void press(Permission permission);

  static std::string_view title(Permission permission);
  static std::string_view explanation(Permission permission);

 private:
  State derive() const;

  PermissionController& permissions_;
  Published<State> state_;
  Subscription grantedObserver_;
};

}  // namespace tavelin::app
