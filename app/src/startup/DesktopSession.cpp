#include "startup/DesktopSession.hpp"

#include <QtGlobal>
#include <cstdlib>

#include "platform/linux/qt/XcbDisplay.hpp"
#include "platform/linux/sway/SwayDesktop.hpp"
#include "startup/SwayDesktopSession.hpp"
#include "startup/X11Session.hpp"

namespace tavelin::app {
namespace {

// Read from the process itself: the choice is made before Qt exists.
bool onSway() { return SwayDesktop::isSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("SWAYSOCK")); }

}  // namespace

// Under sway its IPC gives the chords, the windows and the screens, and Qt
// draws on Wayland unless told otherwise; X11 everywhere else.
std::expected<void, std::string> DesktopSession::prepare() {
  if (onSway() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "wayland");
  return XcbDisplay::prepare();
}

std::expected<std::unique_ptr<DesktopSession>, std::string> DesktopSession::start(const Environment& environment,
                                                                                   MainQueue& main) {
  if (onSway()) return SwayDesktopSession::start(environment("SWAYSOCK").value_or(""), main);
  const auto display = XcbDisplay::ofApplication();
  if (!display) return std::unexpected(display.error());
  return std::make_unique<X11Session>(*display, environment, main);
}

}  // namespace tavelin::app
