#pragma once

#include "platform/Screens.hpp"
#include "platform/linux/sway/SwaySession.hpp"
#include "platform/linux/x11/ScreenGeometry.hpp"

namespace tavelin::app {

// Displays are sway's active outputs, the first at the layout's origin
// counting as primary; a display's visible frame is its workspace's area,
// which sway gives less its bars.
class SwayScreens final : public Screens {
 public:
  explicit SwayScreens(SwaySession& session) : session_(session) {}

  std::vector<Screen> screens() const override;
  // The focused output's screen.
  std::optional<Screen> mainScreen() const override;

  // The primary output's frame in layout pixels: what top-left positions are
  // measured from.
  static PixelRect primary(const std::vector<SwayOutput>& outputs);

 private:
  struct Layout {
    std::vector<Screen> screens;
    std::optional<std::size_t> focused;
  };
  Layout layout() const;

  SwaySession& session_;
};

PixelRect pixelRect(const Rect& rect);

}  // namespace tavelin::app
