/*
 * Answers the two capability checks for an X11 session. globalKeys tries a test chord through the
 * application's own hotkey service and releases it at once when the grab succeeds. windowControl
 * uses its own EwmhConnection on the same connection to read the window manager's name and
 * _NET_SUPPORTED, and names whichever of the two needed hints is absent. Both checks report a
 * Wayland session first, before touching the server, and then a missing or failed connection.
 */
#include "platform/linux/x11/X11PermissionProbe.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <tavelin/config.hpp>

#include "platform/KeyEvent.hpp"
#include "platform/linux/x11/EwmhConnection.hpp"

namespace tavelin::app {
namespace {

// Escape with Ctrl, Alt, Shift and Super: a chord nobody uses, so a refusal
// means the server withholds grabs rather than that someone else holds it.
constexpr std::uint32_t kProbeKeyCode = kKeyCodeEscape;
// All four modifiers together on Escape make up the chord.
constexpr std::uint32_t kProbeModifiers = control_key | option_key | shift_key | cmd_key;
constexpr std::uint32_t kProbeSignature = fourCharCode("TVPR");
constexpr std::uint32_t kProbeId = 999;

constexpr const char* kNoServer = "No connection to an X server.";
// A Wayland session whose compositor we have no means for: X11 reaches only
// the XWayland windows.
constexpr const char* kUnsupportedWayland =
    "This Wayland session's compositor is not one Tavelin supports: it works on sway and on X11 desktops; here "
    "chords and window moves reach only X11 windows.";

}  // namespace

X11PermissionProbe::X11PermissionProbe(xcb_connection_t* connection, HotkeyService& hotkeys, Session session)
    : connection_(connection),
      hotkeys_(hotkeys),
      session_(session),
      ewmh_(std::make_unique<EwmhConnection>(connection, session.screenNumber)) {}

X11PermissionProbe::~X11PermissionProbe() = default;

bool X11PermissionProbe::connected() const {
  // A connection xcb has marked as failed counts as no server, the same as a null one.
  return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
}

CapabilityCheck X11PermissionProbe::globalKeys() {
  if (session_.wayland) return {false, kUnsupportedWayland};
  if (!connected()) return {false, kNoServer};
  const HotkeyRegisterResult result = hotkeys_.registerHotkey(kProbeKeyCode, kProbeModifiers, kProbeSignature, kProbeId);
  if (result) {
    // Releasing the grab at once keeps the probe from holding the chord after the check.
    hotkeys_.unregisterHotkey(*result);
    return {true, "The X server gives Tavelin the chords it asks for."};
  }
  return {false, "The X server refused a test chord (Ctrl+Alt+Shift+Super+Escape): another program holds it."};
}

CapabilityCheck X11PermissionProbe::windowControl() {
  if (session_.wayland) return {false, kUnsupportedWayland};
  // The EWMH check covers the case where the atoms could not be interned on an otherwise live
  // connection.
  if (!connected() || !ewmh_->connected()) return {false, kNoServer};
  const auto manager = ewmh_->windowManagerName();
  if (!manager) return {false, "No window manager is running: nothing announces _NET_SUPPORTING_WM_CHECK."};
  // An empty _NET_WM_NAME still means a manager runs, so a generic subject stands in for its name.
  const std::string who = manager->empty() ? "The window manager" : *manager;
  const std::vector<xcb_atom_t> supported = ewmh_->supported();
  const xcb_ewmh_connection_t& atoms = ewmh_->atoms();
  std::string missing;
  for (const auto& [atom, name] : {std::pair{atoms._NET_ACTIVE_WINDOW, "_NET_ACTIVE_WINDOW"},
                                   std::pair{atoms._NET_MOVERESIZE_WINDOW, "_NET_MOVERESIZE_WINDOW"}}) {
    // With both hints absent, missing reads "_NET_ACTIVE_WINDOW and _NET_MOVERESIZE_WINDOW".
    if (std::ranges::find(supported, atom) == supported.end()) missing += (missing.empty() ? "" : " and ") + std::string(name);
  }
  if (!missing.empty()) return {false, who + " does not announce " + missing + " in _NET_SUPPORTED."};
  return {true, who + " carries out window moves and activation."};
}

}  // namespace tavelin::app
