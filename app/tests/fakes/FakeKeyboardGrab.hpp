#pragma once

// A keyboard the test types on while it is held, as the desktop would report
// presses that reach none of our windows.

#include <optional>
#include <string>

#include "platform/KeyboardGrab.hpp"

namespace tavelin::app::testing {

class FakeKeyboardGrab final : public KeyboardGrab {
 public:
  std::optional<std::string> grab(Handler presses) override {
    ++grabs;
    if (refusal) return refusal;
    handler = std::move(presses);
    return std::nullopt;
  }
  void release() override {
    if (handler) ++releases;
    handler = nullptr;
  }

  bool held() const { return static_cast<bool>(handler); }
  // False when nobody holds the keyboard: the key went to the application in front.
  bool type(const KeyEvent& event) {
    if (!handler) return false;
    auto copy = handler;
    copy(event);
    return true;
  }

  std::optional<std::string> refusal;  // set to refuse the next grabs with it
  Handler handler;
  int grabs = 0;
  int releases = 0;
};

}  // namespace tavelin::app::testing
