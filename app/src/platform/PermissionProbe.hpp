#pragma once

#include <string>

namespace tavelin::app {

// What one check found: whether the desktop lets us do the thing, and a
// sentence for a person saying what was found, or what is missing.
struct CapabilityCheck {
  bool granted = false;
  std::string detail;
  bool operator==(const CapabilityCheck&) const = default;
};

// The questions the capability checks put to this session. Each answers at
// once, for real, and leaves nothing behind: what a probe takes it gives back
// before it returns. A question the session cannot answer counts as "no".
class PermissionProbe {
 public:
  virtual ~PermissionProbe() = default;

  // Whether the display server gives us the global chords we ask for.
  virtual CapabilityCheck globalKeys() = 0;

  // Whether a window manager is there to carry out the window moves and the
  // activation we ask of it.
  virtual CapabilityCheck windowControl() = 0;
};

}  // namespace tavelin::app
