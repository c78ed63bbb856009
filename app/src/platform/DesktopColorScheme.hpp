#pragma once

#include <functional>
#include <memory>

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

// The desktop's preference asked for only when first read or followed:
// asking may mean a round trip to a settings service, which start-up leaves
// until the chords are held.
class DeferredColorScheme final : public DesktopColorScheme {
 public:
  using Make = std::function<std::unique_ptr<DesktopColorScheme>()>;
  explicit DeferredColorScheme(Make make) : make_(std::move(make)) {}

  ColorScheme current() const override { return scheme().current(); }
  void setObserver(std::function<void(ColorScheme)> observer) override { scheme().setObserver(std::move(observer)); }

 private:
  DesktopColorScheme& scheme() const {
    if (!made_) made_ = make_ ? make_() : nullptr;
    if (!made_) made_ = std::make_unique<NoDesktopColorScheme>();
    return *made_;
  }

  Make make_;
  mutable std::unique_ptr<DesktopColorScheme> made_;
};

}  // namespace tavelin::app
