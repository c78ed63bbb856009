#pragma once

#include "platform/PermissionProbe.hpp"
#include "platform/linux/sway/SwaySession.hpp"

namespace tavelin::app {

// Under sway both capabilities are sway's IPC: its bindings give the chords,
// its commands move and focus windows.
class SwayPermissionProbe final : public PermissionProbe {
 public:
  explicit SwayPermissionProbe(SwaySession& session) : session_(session) {}
  CapabilityCheck globalKeys() override;
  CapabilityCheck windowControl() override;

 private:
  SwaySession& session_;
};

}  // namespace tavelin::app
