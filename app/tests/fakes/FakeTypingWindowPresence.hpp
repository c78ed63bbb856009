#pragma once

// The typing window as the settings window sees it: up whenever the settings
// show, so that each show takes it down, counted.

#include "controllers/TypingWindowPresence.hpp"

namespace tavelin::app::testing {

struct TypingWindowUp final : TypingWindowPresence {
  bool isVisible() const override { return true; }
  void hide(bool) override { ++hides; }
  int hides = 0;
};

}  // namespace tavelin::app::testing
