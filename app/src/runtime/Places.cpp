#include "runtime/Places.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tavelin::app {
namespace {

// An XDG variable counts only when it holds an absolute path.
std::optional<std::string> absolute(const Environment& environment, const char* name) {
  auto value = environment(name);
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return value;
}

// A join that does not double the slash of a value ending in one.
std::string under(const std::string& base, const std::string& rest) { return (std::filesystem::path(base) / rest).string(); }

}  // namespace

Places Places::of(const Environment& environment, unsigned long uid) {
  const std::optional<std::string> home = [&]() -> std::optional<std::string> {
    auto value = environment("HOME");
    if (!value || value->empty()) return std::nullopt;
    return value;
  }();
  const std::string user = std::to_string(uid);

  Places places;
  const std::string config = absolute(environment, "XDG_CONFIG_HOME").value_or(under(home.value_or("."), ".config"));
  places.config = under(config, "tavelin/config.json");
  if (const auto state = absolute(environment, "XDG_STATE_HOME")) {
    places.log = under(*state, "tavelin/tavelin.log");
  } else if (home) {
    places.log = under(*home, ".local/state/tavelin/tavelin.log");
  } else {
    places.log = under(absolute(environment, "TMPDIR").value_or("/tmp"), "tavelin-" + user + ".log");
  }
  // Fixed, not TMPDIR's: every start by this user must find the same folder.
  const auto runtime = absolute(environment, "XDG_RUNTIME_DIR");
  places.runtime = runtime ? under(*runtime, "tavelin") : "/tmp/tavelin-" + user;
  if (home) {
    places.oldConfig = under(*home, "Library/Application Support/Tavelin/config.json");
    places.oldLog = under(*home, "Library/Logs/Tavelin.log");
  }
  return places;
}

Places Places::current() {
  return of([](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }, ::geteuid());
}

}  // namespace tavelin::app
