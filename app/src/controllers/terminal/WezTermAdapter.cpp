#include "controllers/terminal/WezTermAdapter.hpp"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "controllers/terminal/LoginShell.hpp"

namespace tavelin::app {
namespace {

// What the listing says of one pane, as far as choosing one goes.
struct Pane {
  bool active = false;
  bool focused = false;
  std::optional<std::int64_t> id;
};

// Reads the listing as a stream, so that deeply nested text cannot exhaust
// the stack and nothing but the three members of each pane is kept. The
// listing must be an array of objects; anything else names no pane.
class PaneListing : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PaneListing> {
 public:
  std::vector<Pane> panes;

  bool StartArray() { return open(Container::array); }
  bool EndArray(rapidjson::SizeType) { return close(); }
  bool StartObject() {
    if (depth_ == 1) panes.emplace_back();
    return open(Container::object);
  }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool Key(const char* name, rapidjson::SizeType length, bool) {
    member_ = depth_ == 2 ? std::string_view(name, length) : std::string_view();
    return true;
  }
  bool Bool(bool value) {
    if (!scalar()) return false;
    if (member_ == "is_active") panes.back().active = value;
    if (member_ == "window_is_focused") panes.back().focused = value;
    return true;
  }
  bool Int(int value) { return whole(value); }
  bool Uint(unsigned value) { return whole(value); }
  bool Int64(std::int64_t value) { return whole(value); }
  bool Uint64(std::uint64_t value) {
    // Beyond 64 signed bits it names no pane; a clamped one would be wrong.
    return value <= static_cast<std::uint64_t>(INT64_MAX) ? whole(static_cast<std::int64_t>(value)) : scalar();
  }
  bool Double(double value) {
    // Whole numbers written as 7.0 are still that pane; a fraction or a
    // number beyond 64 bits names none.
    if (std::trunc(value) == value && value >= -0x1p63 && value < 0x1p63) return whole(static_cast<std::int64_t>(value));
    return scalar();
  }
  bool Default() { return scalar(); }

 private:
  enum class Container { array, object };

  bool open(Container container) {
    // The top is the array of panes, and each of its elements an object.
    if (depth_ == 0 && container != Container::array) return false;
    if (depth_ == 1 && container != Container::object) return false;
    ++depth_;
    member_ = {};
    return true;
  }
  bool close() {
    --depth_;
    member_ = {};
    return true;
  }
  // A plain value: only inside a pane (or deeper) is it allowed.
  bool scalar() const { return depth_ >= 2; }
  bool whole(std::int64_t value) {
    if (!scalar()) return false;
    if (member_ == "pane_id") panes.back().id = value;
    return true;
  }

  int depth_ = 0;
  std::string_view member_;  // the pane's member being read, while at depth 2
};

std::vector<std::string> followedBy(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

std::optional<std::string> WezTermAdapter::findExecutable(
    const std::optional<std::string>& path, const std::optional<std::string>& home, const std::string& url,
    const std::function<bool(const std::string&)>& isExecutableFile) {
  std::vector<std::string> candidates;
  if (path) {
    std::string_view rest = *path;
    for (;;) {
      const auto colon = rest.find(':');
      const std::string_view folder = rest.substr(0, colon);
      if (!folder.empty()) candidates.push_back(std::string(folder) + "/wezterm");
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  candidates.emplace_back("/opt/homebrew/bin/wezterm");
  candidates.emplace_back("/usr/local/bin/wezterm");
  // Without a home folder there is no ~/.local to look in (and "/.local" is
  // someone else's).
  if (home && !home->empty()) candidates.push_back(*home + "/.local/bin/wezterm");
  candidates.push_back(appendingPathComponent(url, "Contents/MacOS/wezterm"));
  for (auto& candidate : candidates) {
    if (isExecutableFile(candidate)) return std::move(candidate);
  }
  return std::nullopt;
}

std::optional<std::int64_t> WezTermAdapter::paneInFront(std::string_view listing) {
  if (listing.empty()) return std::nullopt;
  PaneListing panes;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(listing.data(), listing.size());
  if (reader.Parse<rapidjson::kParseIterativeFlag>(stream, panes).IsError()) return std::nullopt;
  const Pane* focused = nullptr;
  const Pane* active = nullptr;
  for (const Pane& pane : panes.panes) {
    if (!pane.active) continue;
    if (active == nullptr) active = &pane;
    if (focused == nullptr && pane.focused) focused = &pane;
  }
  const Pane* chosen = focused != nullptr ? focused : active;
  if (chosen == nullptr) return std::nullopt;
  return chosen->id;
}

std::vector<std::string> WezTermAdapter::listArguments() { return {"cli", "list", "--format", "json"}; }

std::vector<std::string> WezTermAdapter::spawnArguments(std::optional<std::int64_t> pane,
                                                        const std::vector<std::string>& loginShell) {
  std::vector<std::string> arguments{"cli", "spawn"};
  if (pane) arguments.insert(arguments.end(), {"--pane-id", std::to_string(*pane)});
  arguments.emplace_back("--");
  return followedBy(std::move(arguments), loginShell);
}

std::vector<std::string> WezTermAdapter::startArguments(const std::vector<std::string>& loginShell) {
  return followedBy({"start", "--"}, loginShell);
}

void WezTermAdapter::run(const std::string& command, const Terminal& terminal, const std::string& url,
                         std::function<void(RunOutcome)> completion) {
  auto wezterm = findExecutable(launch_.environment("PATH"), launch_.environment("HOME"), url,
                                launch_.system().isExecutableFile);
  // Checked first, running or not, so that an installation without its
  // program fails the same way whatever state WezTerm is in.
  if (!wezterm) {
    completion(RunOutcome::failed("The wezterm executable is not on this computer."));
    return;
  }
  auto loginShell = LoginShell::arguments(command, launch_.environment("SHELL"));
  if (!launch_.isRunning(terminal.bundleId)) {
    launch_.open(url, startArguments(loginShell), true, std::move(completion));
    return;
  }
  // Both program runs wait for a child, so each happens off the main thread
  // and comes back here before the next step.
  auto spawn = [&launch = launch_, wezterm = *wezterm, url, loginShell = std::move(loginShell),
                completion = std::move(completion)](RunOutcome listing) {
    const auto pane = listing.kind == RunOutcome::Kind::ran ? paneInFront(listing.text) : std::nullopt;
    launch.process(wezterm, spawnArguments(pane, loginShell), [&launch, url, completion](RunOutcome spawned) {
      // A refused spawn is the outcome: starting another WezTerm instead
      // would hide why the tab did not open.
      if (spawned.kind == RunOutcome::Kind::failed) {
        completion(std::move(spawned));
        return;
      }
      launch.open(url, {}, false, completion);
    });
  };
  launch_.process(*wezterm, listArguments(), std::move(spawn));
}

}  // namespace tavelin::app
