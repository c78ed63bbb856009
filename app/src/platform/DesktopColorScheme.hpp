#pragma once

#include <functional>

namespace tavelin::app {

// The desktop's own choice between dark and light, which the "System"
// appearance follows.
enum class ColorScheme { noPreference, dark, light };

class DesktopColorScheme {
 public:
  virtual ~DesktopColorScheme() = default;

  virtual ColorScheme current() const = 0;
  // One observer, told on the main thread of each change of the
  // preference; a new one replaces the last, an empty one silences it.
  virtual void setObserver(std::function<void(ColorScheme)> observer) = 0;
};

// A desktop that publishes no preference, for hosts without one.
class NoDesktopColorScheme final : public DesktopColorScheme {
 public:
  ColorScheme current() const override { return ColorScheme::noPreference; }
  void setObserver(std::function<void(ColorScheme)>) override {}
};

}  // namespace tavelin::app
