#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.hpp"

namespace tavelin::app {

// A window as sway's tree describes it. Rectangles are in the layout's
// top-left coordinates, the border included.
struct SwayWindow {
  std::int64_t id = 0;  // the con id, which commands name it by
  int pid = 0;
  std::optional<std::string> appId;   // a Wayland window's
  std::optional<std::string> xClass;  // an XWayland window's WM_CLASS class
  std::optional<std::string> xInstance;
  std::string name;  // the title
  bool focused = false;
  bool floating = false;
  bool xwayland = false;
  bool hiddenInScratchpad = false;
  std::vector<std::string> marks;
  Rect rect;
};

struct SwayOutput {
  std::string name;
  bool active = false;
  bool focused = false;
  Rect rect;
  std::string currentWorkspace;
};

struct SwayWorkspaceArea {
  std::string name;
  std::string output;
  bool focused = false;
  Rect rect;  // the output less its bars
};

// The windows of a get_tree reply, in tree order; nothing when it is not one.
std::optional<std::vector<SwayWindow>> parseSwayTree(std::string_view json);
std::optional<std::vector<SwayOutput>> parseSwayOutputs(std::string_view json);
std::optional<std::vector<SwayWorkspaceArea>> parseSwayWorkspaces(std::string_view json);

// What a window, workspace or binding event is about.
struct SwayEvent {
  std::string change;
  std::optional<SwayWindow> container;  // window events
  std::optional<std::string> command;   // binding events
};
std::optional<SwayEvent> parseSwayEvent(std::string_view json);

// A string as a JSON or criteria string literal, quotes included.
std::string swayQuoted(std::string_view text);

}  // namespace tavelin::app
