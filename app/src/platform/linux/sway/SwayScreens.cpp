/*
 * Reads sway's outputs and workspaces through the session and gives each active output as a
 * screen. A screen's visible frame is its current workspace's area, and both frames are placed
 * relative to the primary output, the one sway lays out at the origin. When outputs can't be read
 * or none is active, there are no screens.
 */
#include "platform/linux/sway/SwayScreens.hpp"

#include <algorithm>

namespace tavelin::app {

PixelRect pixelRect(const Rect& rect) {
  return {wholePixels(rect.origin.x), wholePixels(rect.origin.y), wholePixels(rect.size.width),
          wholePixels(rect.size.height)};
}

namespace {

std::vector<SwayOutput> activeOutputs(std::vector<SwayOutput> outputs) {
  std::erase_if(outputs, [](const SwayOutput& output) { return !output.active; });
  // The one at the origin first: that is where sway starts its layout.
  std::ranges::stable_partition(outputs, [](const SwayOutput& output) {
    return output.rect.origin.x == 0 && output.rect.origin.y == 0;
  });
  return outputs;
}

}  // namespace

PixelRect SwayScreens::primary(const std::vector<SwayOutput>& outputs) {
  const std::vector<SwayOutput> active = activeOutputs(outputs);
  // With no active output, the primary frame is an empty rect.
  return active.empty() ? PixelRect{} : pixelRect(active.front().rect);
}

SwayScreens::Layout SwayScreens::layout() const {
  const auto outputs = session_.outputs();
  if (!outputs) return {};
  const std::vector<SwayOutput> active = activeOutputs(*outputs);
  if (active.empty()) return {};
  const auto workspaces = session_.workspaces().value_or(std::vector<SwayWorkspaceArea>{});
  const PixelRect primaryFrame = pixelRect(active.front().rect);
  Layout result;
  for (const SwayOutput& output : active) {
    Rect visible = output.rect;
    for (const SwayWorkspaceArea& workspace : workspaces) {
      // Without a matching workspace, the whole output counts as visible.
      if (workspace.name == output.currentWorkspace && workspace.output == output.name) visible = workspace.rect;
    }
    if (output.focused) result.focused = result.screens.size();
    result.screens.push_back(
        {toBottomLeft(pixelRect(output.rect), primaryFrame), toBottomLeft(pixelRect(visible), primaryFrame)});
  }
  return result;
}

std::vector<Screen> SwayScreens::screens() const { return layout().screens; }

std::optional<Screen> SwayScreens::mainScreen() const {
  const Layout current = layout();
  if (current.screens.empty()) return std::nullopt;
  // With no focused output, the first screen, the primary, is used.
  return current.screens[current.focused.value_or(0)];
}

}  // namespace tavelin::app
