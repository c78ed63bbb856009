#pragma once

// A desktop whose dark or light preference the test sets and changes.

#include <utility>

#include "platform/DesktopColorScheme.hpp"

namespace tavelin::app::testing {

class FakeDesktopColorScheme final : public DesktopColorScheme {
 public:
  ColorScheme current() const override { return scheme; }
  void setObserver(std::function<void(ColorScheme)> o) override { observer = std::move(o); }

  // The desktop switching, as its settings service announces it.
  void change(ColorScheme next) {
    scheme = next;
    if (observer) observer(next);
  }

  ColorScheme scheme = ColorScheme::noPreference;
  std::function<void(ColorScheme)> observer;
};

}  // namespace tavelin::app::testing
