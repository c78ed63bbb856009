/*
 * Reports both capabilities as granted while sway answers and has replied to a full reading, and
 * both as refused with the same sentence once it doesn't.
 */
#include "platform/linux/sway/SwayPermissionProbe.hpp"

namespace tavelin::app {
namespace {

constexpr const char* kGone = "Sway no longer answers on its IPC socket.";

}  // namespace

CapabilityCheck SwayPermissionProbe::globalKeys() {
  if (!session_.answers()) return {false, kGone};
  return {true, "Sway carries out Tavelin's chords as bindings of its own."};
}

CapabilityCheck SwayPermissionProbe::windowControl() {
  if (!session_.answers()) return {false, kGone};
  return {true, "Sway carries out window moves and activation."};
}

}  // namespace tavelin::app
