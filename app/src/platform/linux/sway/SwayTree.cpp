/*
 * Turns sway's JSON replies into plain structs: the windows of a tree, the outputs, the workspaces
 * and one event, and quotes a string for a command. Each parser hands the text to swayJson and
 * returns nullopt when that yields nothing or the wrong top-level shape: an object for the tree
 * and events, an array for outputs and workspaces. The field helpers fall back to a default, so a
 * missing or mistyped field becomes an empty value, zero or false rather than a failure. collect
 * walks "nodes" and then "floating_nodes" recursively, passing each child whether an ancestor was
 * floating or the scratchpad workspace.
 */
#include "platform/linux/sway/SwayTree.hpp"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/linux/sway/SwayJson.hpp"

namespace tavelin::app {

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives nullopt when the key is missing or holds no string, so an absent field stays distinct from
// an empty one: a null "app_id" gives nullopt, not "".
std::optional<std::string> text(const QJsonObject& object, QLatin1StringView key) {
  const QJsonValue value = object.value(key);
  if (!value.isString()) return std::nullopt;
  return value.toString().toStdString();
}

// A missing or non-numeric value reads as 0.
double number(const QJsonObject& object, QLatin1StringView key) { return object.value(key).toDouble(0); }

bool flag(const QJsonObject& object, QLatin1StringView key) { return object.value(key).toBool(false); }

// A missing rect becomes an empty object whose four fields all read 0, giving a zero rectangle.
Rect rectOf(const QJsonObject& object, QLatin1StringView key) {
  const QJsonObject r = object.value(key).toObject();
  return {{number(r, "x"_L1), number(r, "y"_L1)}, {number(r, "width"_L1), number(r, "height"_L1)}};
}

// A node that holds an application's surface, as opposed to a split.
bool isWindow(const QJsonObject& node) { return node.value("pid"_L1).toInteger(0) > 0; }

// window_properties is read only when it is an object, so a Wayland window keeps xClass and
// xInstance unset; marks that are not strings are dropped.
SwayWindow windowOf(const QJsonObject& node, bool floating, bool scratchpad) {
  SwayWindow window;
  window.id = node.value("id"_L1).toInteger(0);
  window.pid = static_cast<int>(node.value("pid"_L1).toInteger(0));
  window.appId = text(node, "app_id"_L1);
  window.name = text(node, "name"_L1).value_or("");
  window.focused = flag(node, "focused"_L1);
  // A missing "type" is nullopt, which never equals "floating_con", so such a node floats only if
  // an ancestor did.
  window.floating = floating || text(node, "type"_L1) == "floating_con";
  window.xwayland = text(node, "shell"_L1) == "xwayland";
  window.hiddenInScratchpad = scratchpad;
  window.rect = rectOf(node, "rect"_L1);
  if (const QJsonValue properties = node.value("window_properties"_L1); properties.isObject()) {
    window.xClass = text(properties.toObject(), "class"_L1);
    window.xInstance = text(properties.toObject(), "instance"_L1);
  }
  for (const QJsonValue mark : node.value("marks"_L1).toArray()) {
    if (mark.isString()) window.marks.push_back(mark.toString().toStdString());
  }
  return window;
}

void collect(const QJsonObject& node, bool floating, bool scratchpad, std::vector<SwayWindow>& out) {
  // scratchpad is passed to children by value, so once the "__i3_scratch" workspace is met every
  // window below it is marked hidden, and its siblings are not.
  if (text(node, "type"_L1) == "workspace" && text(node, "name"_L1) == "__i3_scratch") scratchpad = true;
  // A node is pushed before its children, which puts the windows in pre-order, the tree order the
  // header promises.
  if (isWindow(node)) out.push_back(windowOf(node, floating, scratchpad));
  // Everything under "floating_nodes" is marked floating, including windows in tiled splits nested
  // inside a floating container.
  for (const auto& [key, isFloating] : {std::pair{"nodes"_L1, false}, std::pair{"floating_nodes"_L1, true}}) {
    for (const QJsonValue child : node.value(key).toArray()) {
      if (child.isObject()) collect(child.toObject(), floating || isFloating, scratchpad, out);
    }
  }
}

}  // namespace

std::optional<std::vector<SwayWindow>> parseSwayTree(std::string_view json) {
  const auto document = swayJson(json);
  // A reply that is not an object gives nullopt rather than an empty list, so callers can tell a
  // bad reply from a tree with no windows.
  if (!document || !document->isObject()) return std::nullopt;
  std::vector<SwayWindow> windows;
  collect(document->object(), false, false, windows);
  return windows;
}

std::optional<std::vector<SwayOutput>> parseSwayOutputs(std::string_view json) {
  const auto document = swayJson(json);
  if (!document || !document->isArray()) return std::nullopt;
  std::vector<SwayOutput> outputs;
  for (const QJsonValue entry : document->array()) {
    // Entries that are not objects are skipped without failing the whole list.
    if (!entry.isObject()) continue;
    const QJsonObject output = entry.toObject();
    outputs.push_back({text(output, "name"_L1).value_or(""), flag(output, "active"_L1), flag(output, "focused"_L1),
                       rectOf(output, "rect"_L1), text(output, "current_workspace"_L1).value_or("")});
  }
  return outputs;
}

std::optional<std::vector<SwayWorkspaceArea>> parseSwayWorkspaces(std::string_view json) {
  const auto document = swayJson(json);
  if (!document || !document->isArray()) return std::nullopt;
  std::vector<SwayWorkspaceArea> workspaces;
  for (const QJsonValue entry : document->array()) {
    if (!entry.isObject()) continue;
    const QJsonObject workspace = entry.toObject();
    workspaces.push_back({text(workspace, "name"_L1).value_or(""), text(workspace, "output"_L1).value_or(""),
                          flag(workspace, "focused"_L1), rectOf(workspace, "rect"_L1)});
  }
  return workspaces;
}

std::optional<SwayEvent> parseSwayEvent(std::string_view json) {
  const auto document = swayJson(json);
  if (!document || !document->isObject()) return std::nullopt;
  const QJsonObject object = document->object();
  SwayEvent event;
  event.change = text(object, "change"_L1).value_or("");
  // A missing container reads as an empty object whose pid is 0, so isWindow rejects it and
  // container stays empty. An event carries no ancestors, so floating and scratchpad are passed as
  // false.
  if (const QJsonObject container = object.value("container"_L1).toObject(); isWindow(container)) {
    event.container = windowOf(container, false, false);
  }
  if (const QJsonValue binding = object.value("binding"_L1); binding.isObject()) {
    event.command = text(binding.toObject(), "command"_L1);
  }
  return event;
}

// Only '"' and '\\' get a backslash, so a"b becomes "a\"b". Every other character, newlines
// included, is copied unchanged.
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
