#pragma once

// A session whose answers the test sets, counting the questions put to it.

#include "platform/PermissionProbe.hpp"

namespace tavelin::app::testing {

class FakePermissionProbe final : public PermissionProbe {
 public:
  // --- answers -------------------------------------------------------------
  CapabilityCheck keys{false, "No connection to an X server."};
  CapabilityCheck windows{false, "No window manager is running."};

  void grantAll() {
    keys = {true, "The X server gives Tavelin the chords it asks for."};
    windows = {true, "Openbox carries out window moves and activation."};
  }

  // --- records -------------------------------------------------------------
  int checks = 0;  // rounds of questions

  // --- PermissionProbe -----------------------------------------------------
  CapabilityCheck globalKeys() override {
    ++checks;
    return keys;
  }
  CapabilityCheck windowControl() override { return windows; }
};

}  // namespace tavelin::app::testing
