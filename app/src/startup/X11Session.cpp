#include "startup/X11Session.hpp"

#include <QtGlobal>

#include "platform/linux/qt/XcbCompositing.hpp"
#include "platform/linux/qt/XcbWindowRequests.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

X11Session::X11Session(const XcbDisplay& display, const Environment& environment, MainQueue& main)
    : connection_(display.connection),
      hotkeys_(connection_, display.root),
      probe_(connection_, hotkeys_,
             {.screenNumber = display.screenNumber, .wayland = environment("WAYLAND_DISPLAY").has_value()}),
      workspace_(connection_, main, display.screenNumber),
      windowControl_(connection_, display.screenNumber),
      screens_(connection_, display.screenNumber),
      keys_(connection_),
      keyboardGrab_(connection_, display.root,
                    [this](std::uint32_t keycode, std::uint32_t state) { return keys_.translate(keycode, state); }) {
  workspace_.setActivateSelf(XcbWindowRequests::activateOwnWindow);
  // A chord's own keys are the hot keys'; the held keyboard takes the rest.
  feed_.add([this](const xcb_generic_event_t* event) {
    return hotkeys_.handleEvent(event) || keyboardGrab_.handleEvent(event);
  });
  // The workspace only looks at events: none is kept from Qt.
  feed_.add([this](const xcb_generic_event_t* event) {
    workspace_.handleEvent(event);
    return false;
  });
  feed_.add([this](const xcb_generic_event_t* event) { return keys_.handleEvent(event); });
}

X11Session::~X11Session() = default;

QtTypingWindow::Desktop X11Session::typingWindowDesktop() {
  return {.activate = [](std::uint64_t window) { XcbWindowRequests::activate(static_cast<std::uint32_t>(window)); },
          .compositing = [] { return XcbCompositing::managerRunning(); },
          .setBackground = [](std::uint64_t window, const QImage& frame) {
            XcbWindowRequests::setBackground(static_cast<std::uint32_t>(window), frame);
          },
          .stage = std::nullopt};
}

SettingsWindowView::Desktop X11Session::settingsWindowDesktop() {
  return {.activate = [](std::uint64_t window) { XcbWindowRequests::activate(static_cast<std::uint32_t>(window)); }};
}

// Watching only once start-up is done, which is no stall however long it takes.
void X11Session::watch(MainQueue& main) {
  watchdog_.emplace(connection_, main, [](const std::string& sentence) { Log::warn(sentence); });
}

// Qt ends the process at once when the X server goes away.
void X11Session::onLost(std::function<void(const std::string& sentence)> lost) {
  displayLoss_.emplace(connection_, qEnvironmentVariable("DISPLAY").toStdString(), std::move(lost));
}

}  // namespace tavelin::app
