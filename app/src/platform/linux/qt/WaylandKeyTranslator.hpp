#pragma once

#include <optional>

#include "platform/KeyEvent.hpp"

class QKeyEvent;

namespace tavelin::app {

// Qt's key presses on Wayland in the configuration's numbering. Qt gives
// each press the keysym it typed and the keyboard's XKB modifier state, whose
// bits are X11's; both go through the same key table as on X11, so a press
// reads the same on either.
struct WaylandKeyTranslator {
  // None for a modifier key alone, or a press with no keysym.
  static std::optional<KeyEvent> translate(const QKeyEvent& event);
};

}  // namespace tavelin::app
