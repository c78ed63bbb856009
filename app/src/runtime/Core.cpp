#include "runtime/Core.hpp"

#include <algorithm>

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "runtime/ChordText.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {
namespace {

std::string_view kindName(CoreError::Kind kind) {
  switch (kind) {
    case CoreError::Kind::Io: return "Io";
    case CoreError::Kind::Parse: return "Parse";
    case CoreError::Kind::Duplicate: return "Duplicate";
    case CoreError::Kind::NotFound: return "NotFound";
    case CoreError::Kind::Invalid: return "Invalid";
  }
  return "Invalid";
}

std::string counts(const Settings& settings) {
  return std::to_string(settings.sequences.size()) + " sequences · " + std::to_string(settings.global_keys.size()) +
         " global keys";
}

// A file edited by hand is taken as it is, but what the store would have
// refused in it is said, one line each.
void logProblems(const Settings& settings) {
  for (const CoreError& problem : settings_problems(settings, kChordSpelling)) Log::warn("Config problem: " + humanMessage(problem));
}

// Moves the unreadable file out of the way without ever replacing an earlier
// one set aside in the same second.
std::optional<std::string> setAside(Files& files, const std::string& path, std::chrono::system_clock::time_point when) {
  const std::string first = setAsidePath(path, when);
  std::string target = first;
  for (int attempt = 2;; ++attempt) {
    const auto moved = files.moveWithoutReplacing(path, target);
    if (moved) return target;
    if (moved.error().code != EEXIST || attempt > 100) {
      Log::error("Could not move the unreadable config aside: " + moved.error().description);
      return std::nullopt;
    }
    target = first.substr(0, first.size() - 5) + "-" + std::to_string(attempt) + ".json";
  }
}

// Whether nothing at all is at `path`, so a failed open was a failure to
// write the defaults rather than a file that could not be read.
bool nothingAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The system's words at the end of a file refusal ("…: Permission denied (os
// error 13)" gives "Permission denied").
std::string causeOf(const CoreError& error) {
  const std::string& message = error.message;
  const std::size_t colon = message.rfind(": ");
  std::string cause = colon == std::string::npos ? message : message.substr(colon + 2);
  const std::size_t number = cause.rfind(" (os error ");
  if (number != std::string::npos && cause.ends_with(")")) cause.erase(number);
  return cause;
}

void showFatal(Dialogs& dialogs, const std::string& path, const CoreError& error) {
  dialogs.showCriticalAlert("Tavelin cannot save its configuration", humanMessage(error) + "\n\n" + path, "Quit");
}

// The sequences of `settings`, held through them: the resolver reads the
// very list the settings in force hold.
std::shared_ptr<const std::vector<KeySequence>> sequencesOf(const std::shared_ptr<const Settings>& settings) {
  return {settings, &settings->sequences};
}

}  // namespace

std::string humanMessage(const CoreError& error) { return error.message; }

std::string debugDescription(const CoreError& error) {
  return std::string(kindName(error.kind)) + "(message: " + json_quoted(error.message) + ")";
}

std::string setAsidePath(const std::string& path, std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &utc);
  std::filesystem::path target(path);
  target.replace_extension();
  return target.string() + ".broken-" + stamp + ".json";
}

Core::Core(CoreEnvironment environment, Store store, std::optional<std::string> recoveredFrom)
    : environment_(std::move(environment)),
      store_(std::move(store)),
      settings_(store_->shared_settings()),
      recoveredFrom_(std::move(recoveredFrom)) {
  resolver_.set_sequences(sequencesOf(settings_.shared()));
}

std::expected<std::shared_ptr<Core>, CoreError> Core::start(CoreEnvironment environment) {
  const std::string path = environment.path;
  std::optional<std::string> recoveredFrom;
  auto store = Store::open(path, kChordSpelling, environment.defaults);
  if (!store && nothingAt(path)) {
    // Nothing was there to set aside: the defaults could not be written.
    Log::error("Could not write the default configuration to " + path + ": " + causeOf(store.error()) + ".");
    showFatal(environment.dialogs, path, store.error());
    return std::unexpected(store.error());
  }
  if (!store) {
    recoveredFrom = setAside(environment.files, path, environment.now());
    Log::error("Config at " + path + " could not be read: " + debugDescription(store.error()) + ". Moved to " +
               recoveredFrom.value_or("nowhere") + ".");
    store = Store::open(path, kChordSpelling, environment.defaults);
    if (!store) {
      showFatal(environment.dialogs, path, store.error());
      return std::unexpected(store.error());
    }
  }
  auto core = std::make_shared<Core>(std::move(environment), std::move(*store), std::move(recoveredFrom));
  Log::info("Config " + path + " · " + counts(core->settings()));
  logProblems(core->settings());
  return core;
}

void Core::adopt(Settings settings) {
  // Settings the store returned are the ones it holds: shared, not kept twice.
  std::shared_ptr<const Settings> next = store_->shared_settings();
  if (*next != settings) next = std::make_shared<const Settings>(std::move(settings));
  const std::vector<KeySequence>& before = settings_.value().sequences;
  if (next->sequences != before) {
    // The fresh defaults are sorted by their first save: the same bindings in
    // another order, which must not cost the user what they were typing.
    const bool reordered = std::ranges::is_permutation(next->sequences, before);
    const std::string typed = reordered ? resolver_.typed() : std::string();
    resolver_.set_sequences(sequencesOf(next));
    if (reordered) {
      retype(typed);
    } else {
      ++sequencesRevision_;
    }
  }
  settings_.setShared(std::move(next));
}

// Presses `typed` again, one character (a whole UTF-8 sequence) at a time, as
// it was typed.
void Core::retype(std::string_view typed) {
  for (std::size_t at = 0; at < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    resolver_.press(typed.substr(at, length));
    at += length;
  }
}

std::expected<Settings, CoreError> Core::reload() {
  auto reloaded = store_->reload();
  if (!reloaded) {
    Log::warn("Config change refused: " + humanMessage(reloaded.error()));
    return reloaded;
  }
  adopt(*reloaded);
  logProblems(*reloaded);
  return reloaded;
}

std::unique_ptr<ConfigWatcher> Core::makeWatcher(const std::string& directory) {
  std::weak_ptr<Core> weak = weak_from_this();
  auto watcher = std::make_unique<ConfigWatcher>(
      directory,
      [weak] {
        if (auto core = weak.lock()) core->adoptFromDisk();
      },
      environment_.main, environment_.folders);
  watcher->arm();
  return watcher;
}

void Core::watchConfig() {
  watcher_ = makeWatcher(std::filesystem::path(store_->path()).parent_path().string());
  watchLinkTarget();
}

// A configuration that is a link into another folder (a dotfiles checkout) is
// edited there: without a watch on that folder the edit would go unseen, and
// the next save would be refused as overwriting it. Looked at again on every
// change, since the link may be pointed elsewhere.
void Core::watchLinkTarget() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path link(store_->path());
  const fs::path target = fs::weakly_canonical(link, error);
  if (error) return;
  const fs::path linkFolder = fs::weakly_canonical(link.parent_path(), error);
  if (error) return;
  const fs::path targetFolder = target.parent_path();
  if (targetFolder == linkFolder) {
    linkTargetWatcher_.reset();
  } else if (!linkTargetWatcher_ || linkTargetWatcher_->directory() != targetFolder.string()) {
    linkTargetWatcher_ = makeWatcher(targetFolder.string());
  }
}

void Core::adoptFromDisk() {
  if (watcher_) {
    // Posted: this may be running inside the very watch it would replace.
    environment_.main.post([weak = weak_from_this()] {
      if (auto core = weak.lock()) core->watchLinkTarget();
    });
  }
  auto reloaded = store_->reload();
  if (!reloaded) {
    Log::warn("Config changed on disk but could not be read: " + humanMessage(reloaded.error()));
    return;
  }
  if (*reloaded == settings_.value()) return;
  const std::string line = "Config changed on disk · " + counts(*reloaded);
  adopt(std::move(*reloaded));
  Log::info(line);
  logProblems(settings_.value());
}

}  // namespace tavelin::app
