#include "platform/linux/qt/WaylandKeyTranslator.hpp"

#include <QKeyEvent>

#include "platform/linux/x11/KeyTable.hpp"

namespace tavelin::app {
namespace {

// XKB's usual place for NumLock: Mod2.
constexpr std::uint16_t kNumLockMask = 0x10;

bool isModifierKey(xcb_keysym_t keysym) {
  return (keysym >= 0xffe1 && keysym <= 0xffee) ||  // Shift_L … Hyper_R
         (keysym >= 0xfe01 && keysym <= 0xfe0f) ||  // ISO_Lock … ISO_Last_Group_Lock
         keysym == 0xff7f || keysym == 0xff7e;      // Num_Lock, Mode_switch
}

}  // namespace

std::optional<KeyEvent> WaylandKeyTranslator::translate(const QKeyEvent& event) {
  const auto keysym = static_cast<xcb_keysym_t>(event.nativeVirtualKey());
  if (keysym == 0 || isModifierKey(keysym)) return std::nullopt;
  // The keysym is the one typed, Shift already applied: it stands for both
  // levels of its key.
  return KeyTable::keyEvent(KeyTable::KeySymbols{keysym, 0}, static_cast<std::uint16_t>(event.nativeModifiers() & 0xFFFF),
                            kNumLockMask);
}

}  // namespace tavelin::app
