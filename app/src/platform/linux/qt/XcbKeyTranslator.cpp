#include "platform/linux/qt/XcbKeyTranslator.hpp"
#include "platform/linux/x11/XcbOwned.hpp"

#include <X11/keysym.h>

#include <QKeyEvent>
#include <cstdlib>
#include <cstring>

#include "platform/linux/x11/KeyTable.hpp"

namespace tavelin::app {
namespace {

// XKB's notifications that the keymap was replaced or changed; Qt's
// connection asks for these, and the server then sends no core MappingNotify.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;

// Shift, Control, Caps Lock, Alt, Super and their kin, and the ISO level and
// group keys (AltGr): pressed alone they produce no key press on the other
// system, only a change of modifiers, and the windows' logic is written for
// that. Passing them on would, say, interrupt a chord being recorded at its
// first modifier.
bool isModifierKey(xcb_keysym_t keysym) {
  return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) || (keysym >= XK_ISO_Lock && keysym <= XK_ISO_Last_Group_Lock) ||
         keysym == XK_Num_Lock || keysym == XK_Mode_switch;
}

}  // namespace

XcbKeyTranslator::XcbKeyTranslator(xcb_connection_t* connection) : connection_(connection) {
  if (!connection_ || xcb_connection_has_error(connection_)) return;
  symbols_ = xcb_key_symbols_alloc(connection_);
  xkbEvent_ = xkbFirstEvent(connection_).value_or(0);
  readModifiers();
}

XcbKeyTranslator::~XcbKeyTranslator() {
  if (symbols_) xcb_key_symbols_free(symbols_);
}

void XcbKeyTranslator::readModifiers() {
  numLock_ = symbols_ ? KeyTable::modifierMask(connection_, symbols_, XK_Num_Lock) : 0;
}

std::optional<KeyEvent> XcbKeyTranslator::translate(std::uint32_t keycode, std::uint32_t state) const {
  // X keycodes run from 8 to 255; anything else did not come from the server.
  if (!symbols_ || keycode < 8 || keycode > 255) return std::nullopt;
  if (isModifierKey(xcb_key_symbols_get_keysym(symbols_, static_cast<xcb_keycode_t>(keycode), 0))) return std::nullopt;
  return KeyTable::keyEvent(symbols_, static_cast<xcb_keycode_t>(keycode), static_cast<std::uint16_t>(state & 0xFFFF),
                            numLock_);
}

std::optional<KeyEvent> XcbKeyTranslator::translate(const QKeyEvent& event) const {
  return translate(event.nativeScanCode(), event.nativeModifiers());
}

bool XcbKeyTranslator::handleEvent(const xcb_generic_event_t* event) {
  if (!symbols_) return false;
  const std::uint8_t type = event->response_type & 0x7F;
  if (type == XCB_MAPPING_NOTIFY) {
    auto* mapping = const_cast<xcb_mapping_notify_event_t*>(reinterpret_cast<const xcb_mapping_notify_event_t*>(event));
    xcb_refresh_keyboard_mapping(symbols_, mapping);
    readModifiers();
  } else if (xkbEvent_ != 0 && type == xkbEvent_ &&
             (event->pad0 == kXkbNewKeyboardNotify || event->pad0 == kXkbMapNotify)) {
    // XKB's events share one code and tell themselves apart by their second
    // byte; the table reads the new keymap on its next lookup.
    xcb_key_symbols_free(symbols_);
    symbols_ = xcb_key_symbols_alloc(connection_);
    readModifiers();
  }
  return false;
}

}  // namespace tavelin::app
