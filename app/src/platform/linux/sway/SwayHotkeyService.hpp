#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/HotkeyService.hpp"
#include "platform/linux/sway/SwaySession.hpp"

namespace tavelin::app {

// Global chords as sway bindings added at run time. A chord runs a `nop`
// command naming it, and sway's binding event brings the press here; the one
// chord given an activation command has sway carry that command out itself
// (showing the typing window from the scratchpad), so no key typed after it
// waits for this process, and its press is learnt from the window's focus.
// Bindings are added again after sway reloads its configuration and taken
// back by unbindAll. A chord sway's own configuration binds counts as held
// by another program. Main thread only.
class SwayHotkeyService final : public HotkeyService {
 public:
  SwayHotkeyService(SwaySession& session, std::uint32_t activationId, std::string activationCommand);
  ~SwayHotkeyService() override;

  std::expected<void, HotkeyRefusal> installHandler(HotkeyHandler handler) override;
  HotkeyRegisterResult registerHotkey(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t signature,
                                      std::uint32_t id) override;
  void unregisterHotkey(const std::shared_ptr<HotkeyRegistration>& registration) override;
  // Takes every binding back from sway (at quit).
  void unbindAll();

 private:
  struct Binding;
  std::string commandFor(std::uint32_t signature, std::uint32_t id) const;
  void bindingRan(const std::string& command);
  void reloaded();

  SwaySession& session_;
  std::uint32_t activationId_;
  std::string activationCommand_;
  HotkeyHandler handler_;
  // Live bindings by their chord; the registration handed out owns nothing
  // sway keeps, it only names the chord.
  std::map<std::string, std::weak_ptr<Binding>> bindings_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavelin::app
