#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string_view>

namespace tavelin::app {

// Why the desktop would not give us a chord, or the handler of chords.
enum class HotkeyRefusal {
  taken,      // another client (or an earlier registration here) holds the chord
  noSuchKey,  // this keyboard cannot type the key
  failed,     // any other reason
};

// The refusal in a few words, for the log.
constexpr std::string_view hotkeyRefusalText(HotkeyRefusal refusal) {
  switch (refusal) {
    case HotkeyRefusal::taken: return "taken";
    case HotkeyRefusal::noSuchKey: return "no such key";
    case HotkeyRefusal::failed: return "refused";
  }
  return "refused";
}

// What the handler made of a press: a press that is not ours goes on to
// whoever else may want it.
enum class PressHandling { handled, notHandled };

// One press of a registered chord as the desktop delivers it; one whose
// identity could not be read is not `readable`.
struct HotkeyPress {
  bool readable = true;
  std::uint32_t signature = 0;
  std::uint32_t id = 0;
};

// A registered chord; unregistering takes it back.
class HotkeyRegistration {
 public:
  virtual ~HotkeyRegistration() = default;
};

using HotkeyRegisterResult = std::expected<std::shared_ptr<HotkeyRegistration>, HotkeyRefusal>;
using HotkeyHandler = std::function<PressHandling(const HotkeyPress&)>;

// System-wide chords: key codes and modifier masks in the configuration's
// numbering; presses delivered on the main thread.
class HotkeyService {
 public:
  virtual ~HotkeyService() = default;

  // The handler answers each press.
  virtual std::expected<void, HotkeyRefusal> installHandler(HotkeyHandler handler) = 0;

  virtual HotkeyRegisterResult registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t signature,
                                              std::uint32_t id) = 0;
  virtual void unregisterHotkey(const std::shared_ptr<HotkeyRegistration>& registration) = 0;
};

// Four ASCII characters packed with the first in the most significant byte.
constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

}  // namespace tavelin::app
