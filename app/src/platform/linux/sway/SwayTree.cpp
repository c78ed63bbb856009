#include "platform/linux/sway/SwayTree.hpp"

#include <rapidjson/document.h>

namespace tavelin::app {
namespace {

using Value = rapidjson::Value;

std::optional<std::string> text(const Value& object, const char* key) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd() || !found->value.IsString()) return std::nullopt;
  return std::string(found->value.GetString(), found->value.GetStringLength());
}

double number(const Value& object, const char* key) {
  const auto found = object.FindMember(key);
  return found != object.MemberEnd() && found->value.IsNumber() ? found->value.GetDouble() : 0;
}

bool flag(const Value& object, const char* key) {
  const auto found = object.FindMember(key);
  return found != object.MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

Rect rectOf(const Value& object, const char* key) {
  const auto found = object.FindMember(key);
  if (found == object.MemberEnd() || !found->value.IsObject()) return {};
  const Value& r = found->value;
  return {{number(r, "x"), number(r, "y")}, {number(r, "width"), number(r, "height")}};
}

// A node that holds an application's surface, as opposed to a split.
bool isWindow(const Value& node) {
  const auto pid = node.FindMember("pid");
  return pid != node.MemberEnd() && pid->value.IsInt() && pid->value.GetInt() > 0;
}

SwayWindow windowOf(const Value& node, bool floating, bool scratchpad) {
  SwayWindow window;
  const auto id = node.FindMember("id");
  if (id != node.MemberEnd() && id->value.IsInt64()) window.id = id->value.GetInt64();
  const auto pid = node.FindMember("pid");
  if (pid != node.MemberEnd() && pid->value.IsInt()) window.pid = pid->value.GetInt();
  window.appId = text(node, "app_id");
  window.name = text(node, "name").value_or("");
  window.focused = flag(node, "focused");
  window.floating = floating || text(node, "type") == "floating_con";
  window.xwayland = text(node, "shell") == "xwayland";
  window.hiddenInScratchpad = scratchpad;
  window.rect = rectOf(node, "rect");
  if (const auto properties = node.FindMember("window_properties");
      properties != node.MemberEnd() && properties->value.IsObject()) {
    window.xClass = text(properties->value, "class");
    window.xInstance = text(properties->value, "instance");
  }
  if (const auto marks = node.FindMember("marks"); marks != node.MemberEnd() && marks->value.IsArray()) {
    for (const Value& mark : marks->value.GetArray()) {
      if (mark.IsString()) window.marks.emplace_back(mark.GetString());
    }
  }
  return window;
}

void collect(const Value& node, bool floating, bool scratchpad, std::vector<SwayWindow>& out) {
  if (!node.IsObject()) return;
  if (text(node, "type") == "workspace" && text(node, "name") == "__i3_scratch") scratchpad = true;
  if (isWindow(node)) out.push_back(windowOf(node, floating, scratchpad));
  for (const auto& [key, isFloating] : {std::pair{"nodes", false}, std::pair{"floating_nodes", true}}) {
    const auto children = node.FindMember(key);
    if (children == node.MemberEnd() || !children->value.IsArray()) continue;
    for (const Value& child : children->value.GetArray()) collect(child, floating || isFloating, scratchpad, out);
  }
}

}  // namespace

std::optional<std::vector<SwayWindow>> parseSwayTree(std::string_view json) {
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  std::vector<SwayWindow> windows;
  collect(document, false, false, windows);
  return windows;
}

std::optional<std::vector<SwayOutput>> parseSwayOutputs(std::string_view json) {
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  if (document.HasParseError() || !document.IsArray()) return std::nullopt;
  std::vector<SwayOutput> outputs;
  for (const Value& output : document.GetArray()) {
    if (!output.IsObject()) continue;
    outputs.push_back({text(output, "name").value_or(""), flag(output, "active"), flag(output, "focused"),
                       rectOf(output, "rect"), text(output, "current_workspace").value_or("")});
  }
  return outputs;
}

std::optional<std::vector<SwayWorkspaceArea>> parseSwayWorkspaces(std::string_view json) {
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  if (document.HasParseError() || !document.IsArray()) return std::nullopt;
  std::vector<SwayWorkspaceArea> workspaces;
  for (const Value& workspace : document.GetArray()) {
    if (!workspace.IsObject()) continue;
    workspaces.push_back({text(workspace, "name").value_or(""), text(workspace, "output").value_or(""),
                          flag(workspace, "focused"), rectOf(workspace, "rect")});
  }
  return workspaces;
}

std::optional<SwayEvent> parseSwayEvent(std::string_view json) {
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  SwayEvent event;
  event.change = text(document, "change").value_or("");
  if (const auto container = document.FindMember("container");
      container != document.MemberEnd() && container->value.IsObject() && isWindow(container->value)) {
    event.container = windowOf(container->value, false, false);
  }
  if (const auto binding = document.FindMember("binding");
      binding != document.MemberEnd() && binding->value.IsObject()) {
    event.command = text(binding->value, "command");
  }
  return event;
}

std::string swayQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace tavelin::app
