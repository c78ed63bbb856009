#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "controllers/PermissionController.hpp"
#include "platform/Bundle.hpp"
#include "runtime/Published.hpp"
#include "runtime/Status.hpp"

namespace tavelin::app {

// Everything the Permission tab shows, derived from what the permission
// controller last found, so the tab follows each re-check by itself; and what
// a card's button does. Main thread only.
class PermissionsPaneModel {
 public:
  static constexpr std::string_view kLead =
      "The desktop session grants each of these. Tavelin re-checks them every few seconds";
  static constexpr std::string_view kNote =
      "A permission granted while Tavelin is running takes effect immediately — there is nothing to restart.";
  static constexpr std::string_view kCopyAsking = "the copy asking";
  static constexpr std::string_view kRunning = "Running";
  static constexpr std::string_view kAlsoInstalled = "Also installed";
  static constexpr std::string_view kTwoCopies =
      "Two copies share one entry in the desktop's settings. A switch turned on there may belong to the other one — check "
      "that the copy you granted is the copy above.";
  static constexpr std::string_view kGrant = "Grant";
  static constexpr std::string_view kOpen = "Open";

  struct Card {
    Permission permission;
    std::string_view title;
    Status status;
    std::string_view explanation;
    std::string_view button;  // "Open" once granted, "Grant" before
    bool operator==(const Card&) const = default;
  };

  // Which copy of the application is asking, shown while keys cannot reach it.
  struct CopyAsking {
    std::string running;
    std::optional<std::string> alsoInstalled;
    bool operator==(const CopyAsking&) const = default;
  };

  struct State {
    std::array<Card, 3> cards;
    std::optional<CopyAsking> copyAsking;
    bool operator==(const State&) const = default;
  };

  // Both outlive the model.
  PermissionsPaneModel(PermissionController& permissions, const Bundle& bundle);

  Published<State>& state() { return state_; }

  // The pane came on screen: another copy may have been installed meanwhile.
  void refresh();

  // A card's button: the permission's page once granted, so the user can
  // check it or turn it off; otherwise the request.
  void press(Permission permission);

  static std::string_view title(Permission permission);
  static std::string_view explanation(Permission permission);

 private:
  State derive(const PermissionSet& granted) const;

  PermissionController& permissions_;
  const Bundle& bundle_;
  Published<State> state_;
  Subscription grantedObserver_;
};

}  // namespace tavelin::app
