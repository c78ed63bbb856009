#include "platform/linux/x11/XcbHotkeyService.hpp"
#include "platform/linux/x11/XcbOwned.hpp"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/linux/x11/KeyTable.hpp"

namespace tavelin::app {
namespace {

// XKB's notifications that the keymap was replaced or changed.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;

}  // namespace

struct XcbHotkeyService::Chord final : HotkeyRegistration {
  Chord(xcb_keysym_t k, std::uint16_t m, std::uint32_t s, std::uint32_t i)
      : keysym(k), modifiers(m), signature(s), id(i) {}
  xcb_keysym_t keysym;
  std::uint16_t modifiers;
  std::uint32_t signature;
  std::uint32_t id;
  std::vector<Grab> grabs;  // empty when a keymap change cost us the chord
};

XcbHotkeyService::XcbHotkeyService(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root) {
  if (!connected()) return;
  xkbEvent_ = xkbFirstEvent(connection_).value_or(0);
  readKeyboard();
}

XcbHotkeyService::~XcbHotkeyService() {
  std::vector<Grab> all;
  for (const auto& chord : chords_) all.insert(all.end(), chord->grabs.begin(), chord->grabs.end());
  ungrab(all);
  if (symbols_ != nullptr) xcb_key_symbols_free(symbols_);
}

std::expected<void, HotkeyRefusal> XcbHotkeyService::installHandler(HotkeyHandler handler) {
  handler_ = std::move(handler);
  return {};
}

HotkeyRegisterResult XcbHotkeyService::registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                      std::uint32_t signature, std::uint32_t id) {
  const auto keysym = KeyTable::keysym(keyCode);
  if (!keysym) return std::unexpected(HotkeyRefusal::noSuchKey);
  const std::uint16_t xModifiers = KeyTable::xModifiers(modifiers);
  auto grabs = grab(*keysym, xModifiers);
  if (!grabs) return std::unexpected(grabs.error());
  auto chord = std::make_shared<Chord>(*keysym, xModifiers, signature, id);
  chord->grabs = std::move(*grabs);
  chords_.push_back(chord);
  return chord;
}

void XcbHotkeyService::unregisterHotkey(const std::shared_ptr<HotkeyRegistration>& registration) {
  auto found = std::ranges::find_if(chords_, [&](const auto& chord) { return chord.get() == registration.get(); });
  if (found == chords_.end()) return;
  ungrab((*found)->grabs);
  chords_.erase(found);
}

bool XcbHotkeyService::handleEvent(const xcb_generic_event_t* event) {
  if (event == nullptr) return false;
  const std::uint8_t type = event->response_type & 0x7f;
  switch (type) {
    case XCB_KEY_PRESS: return onPress(*reinterpret_cast<const xcb_key_press_event_t*>(event));
    case XCB_KEY_RELEASE: return onRelease(*reinterpret_cast<const xcb_key_release_event_t*>(event));
    case XCB_MAPPING_NOTIFY:
      if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_POINTER) return false;
      readKeyboard();
      regrabAll();
      return false;
    default:
      // XKB's events share one code and tell themselves apart by their second byte.
      if (xkbEvent_ != 0 && type == xkbEvent_ &&
          (event->pad0 == kXkbNewKeyboardNotify || event->pad0 == kXkbMapNotify)) {
        readKeyboard();
        regrabAll();
      }
      return false;
  }
}

bool XcbHotkeyService::onPress(const xcb_key_press_event_t& event) {
  // Only the grabs deliver to the root window; a press in one of the
  // caller's own windows is not ours.
  if (event.event != root_) return false;
  const bool repeat = held_.contains(event.detail) ||
                      (event.detail == lastReleased_ && event.time == lastReleaseTime_);
  const Grab pressed{event.detail, static_cast<std::uint16_t>(event.state & 0xff)};
  auto chord = std::ranges::find_if(chords_, [&](const auto& c) { return std::ranges::binary_search(c->grabs, pressed); });
  if (chord == chords_.end() && !repeat) return false;
  held_.insert(event.detail);
  if (!repeat && chord != chords_.end()) {
    const HotkeyPress press{true, (*chord)->signature, (*chord)->id};
    // A copy: the handler may install another one, or unregister its chord.
    if (auto handler = handler_) handler(press);
  }
  thaw();
  return true;
}

// The press froze the keyboard; it runs again once the handler is done,
// whatever the handler did (if it took the keyboard itself, it already runs).
void XcbHotkeyService::thaw() {
  if (!connected()) return;
  xcb_allow_events(connection_, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

bool XcbHotkeyService::onRelease(const xcb_key_release_event_t& event) {
  // The release of a grabbed chord may carry no modifiers at all, and may go
  // to another window if the caller grabbed the keyboard meanwhile: the key
  // alone says it is ours.
  if (held_.erase(event.detail) == 0) return false;
  lastReleased_ = event.detail;
  lastReleaseTime_ = event.time;
  return true;
}

std::vector<XcbHotkeyService::Grab> XcbHotkeyService::grabsFor(xcb_keysym_t keysym, std::uint16_t modifiers) const {
  std::vector<Grab> grabs;
  if (symbols_ == nullptr) return grabs;
  const auto keycodes = own(xcb_key_symbols_get_keycode(symbols_, keysym));
  if (!keycodes) return grabs;
  // Every combination of the locks, less any lock that doubles as one of the
  // chord's own modifiers.
  const std::uint16_t locks[] = {XCB_MOD_MASK_LOCK, numLock_, scrollLock_};
  std::set<std::uint16_t> variants;
  for (unsigned subset = 0; subset < 8; ++subset) {
    std::uint16_t mask = 0;
    for (unsigned bit = 0; bit < 3; ++bit) {
      if ((subset & (1u << bit)) != 0) mask = static_cast<std::uint16_t>(mask | locks[bit]);
    }
    variants.insert(static_cast<std::uint16_t>(modifiers | (mask & ~modifiers)));
  }
  for (const xcb_keycode_t* k = keycodes.get(); *k != 0; ++k) {
    for (std::uint16_t variant : variants) grabs.push_back({*k, variant});
  }
  // A keysym on two columns of one key lists the keycode twice.
  std::ranges::sort(grabs);
  grabs.erase(std::unique(grabs.begin(), grabs.end()), grabs.end());
  return grabs;
}

std::expected<std::vector<XcbHotkeyService::Grab>, HotkeyRefusal> XcbHotkeyService::grab(xcb_keysym_t keysym,
                                                                              std::uint16_t modifiers) {
  if (!connected()) return std::unexpected(HotkeyRefusal::noSuchKey);
  std::vector<Grab> grabs = grabsFor(keysym, modifiers);
  if (grabs.empty()) return std::unexpected(HotkeyRefusal::noSuchKey);
  // The server lets a client grab again what it already holds; refusing here
  // keeps one registration from releasing another's grabs later.
  for (const auto& chord : chords_) {
    const bool shared = std::ranges::any_of(grabs, [&](const Grab& g) { return std::ranges::binary_search(chord->grabs, g); });
    if (shared) return std::unexpected(HotkeyRefusal::taken);
  }
  // All requests first, then every answer: one round trip for the chord.
  // Synchronous for the keyboard: a press freezes it until handled, so the
  // handler may take the whole keyboard before any key typed after the chord
  // goes anywhere.
  std::vector<xcb_void_cookie_t> cookies;
  for (const Grab& g : grabs) {
    cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, g.modifiers, g.keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_SYNC));
  }
  std::optional<HotkeyRefusal> refusal;
  std::vector<Grab> made;
  for (std::size_t i = 0; i < grabs.size(); ++i) {
    if (const auto error = own(xcb_request_check(connection_, cookies[i]))) {
      if (!refusal) refusal = error->error_code == XCB_ACCESS ? HotkeyRefusal::taken : HotkeyRefusal::noSuchKey;
    } else {
      made.push_back(grabs[i]);
    }
  }
  // A dead connection answers no request, and reports no error either.
  if (!refusal && !connected()) refusal = HotkeyRefusal::noSuchKey;
  if (refusal) {
    ungrab(made);
    return std::unexpected(*refusal);
  }
  return grabs;
}

void XcbHotkeyService::ungrab(const std::vector<Grab>& grabs) {
  if (grabs.empty() || !connected()) return;
  for (const Grab& g : grabs) xcb_ungrab_key(connection_, g.keycode, root_, g.modifiers);
  sync();
}

bool XcbHotkeyService::connected() const {
  return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
}

// The keymap and the modifiers NumLock and Scroll Lock sit on, read afresh.
void XcbHotkeyService::readKeyboard() {
  if (symbols_ != nullptr) xcb_key_symbols_free(symbols_);
  symbols_ = xcb_key_symbols_alloc(connection_);
  numLock_ = KeyTable::modifierMask(connection_, symbols_, XK_Num_Lock);
  scrollLock_ = KeyTable::modifierMask(connection_, symbols_, XK_Scroll_Lock);
}

// The grabs sit on keycodes, and a keycode may now type another key (or a
// lock may sit on another modifier): every chord is grabbed afresh, in the
// order it was registered.
void XcbHotkeyService::regrabAll() {
  // The keyboard is announced anew far more often than it changes (XKB says
  // so each time another device types, XTest included). A chord whose grabs
  // come out the same keeps them: ungrabbing and grabbing again would leave a
  // moment in which its press goes to the window in front.
  std::vector<Grab> old;
  std::vector<Chord*> changed;
  for (const auto& chord : chords_) {
    if (grabsFor(chord->keysym, chord->modifiers) == chord->grabs) continue;
    old.insert(old.end(), chord->grabs.begin(), chord->grabs.end());
    chord->grabs.clear();
    changed.push_back(chord.get());
  }
  ungrab(old);
  for (Chord* chord : changed) {
    // A chord refused now stays registered without grabs, so that
    // unregistering it stays exact and a later change may bring it back.
    if (auto grabs = grab(chord->keysym, chord->modifiers)) chord->grabs = std::move(*grabs);
  }
}

// A round trip: the server has acted on everything sent before it.
void XcbHotkeyService::sync() {
  roundTrip(connection_);
}

}  // namespace tavelin::app
