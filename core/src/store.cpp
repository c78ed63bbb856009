/*
 * Keeps the settings in memory and in their file in step. Readers copy out of a const Settings
 * held by shared pointer under a shared lock. Every change goes through change(), which copies the
 * settings and lets an edit alter and check the copy; commit() then sorts it, writes the file and
 * swaps in the new pointer. known_ fingerprints the bytes last read or written. When the disk no
 * longer matches it, the save is refused and the file is reloaded.
 */
#include <tavelin/store.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <mutex>

#include <tavelin/keys.hpp>

#include "store_files.hpp"
#include "store_rules.hpp"

namespace fs = std::filesystem;

namespace tavelin {

// Both mutexes are held through unique_ptr, since a mutex cannot be moved and open() hands the
// Store back by value.
Store::Store(fs::path path, Settings settings, std::string known, const ChordSpelling& spelling)
    : path_(std::move(path)),
      spelling_(spelling),
      lock_(std::make_unique<std::shared_mutex>()),
      changing_(std::make_unique<std::mutex>()),
      settings_(std::make_shared<const Settings>(std::move(settings))),
      known_(Known::of(known)) {}

std::expected<Store, CoreError> Store::open(const fs::path& path, const ChordSpelling& spelling) {
  return open(path, spelling, default_settings);
}

std::expected<Store, CoreError> Store::open(const fs::path& path, const ChordSpelling& spelling,
                                            const std::function<Settings()>& defaults) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Only a file that is really not there is replaced by the defaults: any
    // other failure may hide someone's bindings, which must not be overwritten.
    if (errno != ENOENT && errno != ENOTDIR) {
      return std::unexpected(
          CoreError{CoreError::Kind::Io, "Could not read " + files::display(path) + ": " + files::os_reason(errno)});
    }
    // The defaults are produced only when no file exists. The bytes written for them become
    // known_, so the first save compares against exactly what was just created.
    Settings first = defaults();
    auto written = files::write(path, first, {});
    if (!written) return std::unexpected(written.error());
    return Store(path, std::move(first), std::move(*written), spelling);
  }
  auto loaded = files::load(path);
  if (!loaded) return std::unexpected(loaded.error());
  return Store(path, std::move(loaded->settings), std::move(loaded->bytes), spelling);
}

// Two byte strings match when both their length and their std::hash agree; only this pair is kept,
// not the bytes.
Store::Known Store::Known::of(std::string_view bytes) {
  return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

std::string Store::path() const { return files::display(path_); }

Settings Store::settings() const {
  std::shared_lock guard(*lock_);
  return *settings_;
}

// The pointer itself is handed out. The Settings behind it is const and gets replaced rather than
// changed, so the caller's snapshot stays consistent after the lock is released.
std::shared_ptr<const Settings> Store::shared_settings() const {
  std::shared_lock guard(*lock_);
  return settings_;
}

std::vector<KeySequence> Store::sequences() const {
  std::shared_lock guard(*lock_);
  return settings_->sequences;
}

std::vector<GlobalKey> Store::global_keys() const {
  std::shared_lock guard(*lock_);
  return settings_->global_keys;
}

Hotkey Store::activation_hotkey() const {
  std::shared_lock guard(*lock_);
  return settings_->activation_hotkey;
}

WindowSize Store::main_window() const {
  std::shared_lock guard(*lock_);
  return settings_->main_window;
}

WindowSize Store::settings_window() const {
  std::shared_lock guard(*lock_);
  return settings_->settings_window;
}

ViewType Store::view_type() const {
  std::shared_lock guard(*lock_);
  return settings_->view_type;
}

Appearance Store::appearance() const {
  std::shared_lock guard(*lock_);
  return settings_->appearance;
}

std::string Store::default_terminal() const {
  std::shared_lock guard(*lock_);
  return settings_->terminal;
}

Store::Result Store::commit(Settings settings) {
  rules::sort_bindings(settings);
  // Checked at the last moment before the rename. A file that is gone has
  // nothing in it to lose and is written afresh.
  bool edited = false;
  // files::write runs this check just before the file is replaced. A missing file, or bytes whose
  // fingerprint equals known_, lets the write go on. Different bytes, or a failure to read them,
  // set edited and abort with an empty error that is never shown.
  auto written = files::write(path_, settings, [&]() -> std::expected<void, CoreError> {
    auto on_disk = files::bytes_on_disk(path_);
    if (on_disk && (!on_disk->has_value() || Known::of(**on_disk) == known_)) return {};
    edited = true;
    return std::unexpected(CoreError{CoreError::Kind::Io, {}});
  });
  // edited is tested before written, because after a refused check written holds that empty error.
  // The user's change is dropped and the file's own contents are installed instead.
  if (edited) return std::unexpected(take_in_edit());
  if (!written) return std::unexpected(written.error());
  // The new fingerprint comes from the exact bytes written, so the next save compares against
  // them.
  known_ = Known::of(*written);
  auto installed = std::make_shared<const Settings>(std::move(settings));
  // lock_ is taken only to swap the pointer, so the file work above never blocks readers.
  std::unique_lock guard(*lock_);
  settings_ = installed;
  return *installed;
}

CoreError Store::take_in_edit() {
  const std::string refused = "The config file was changed on disk since it was last read; the change was not saved.";
  auto loaded = files::load(path_);
  // If the reload fails, the old settings and known_ stay, and the message carries the load error
  // too.
  if (!loaded) return {CoreError::Kind::Io, refused + " " + loaded.error().message};
  known_ = Known::of(loaded->bytes);
  auto installed = std::make_shared<const Settings>(std::move(loaded->settings));
  std::unique_lock guard(*lock_);
  settings_ = std::move(installed);
  return {CoreError::Kind::Io, refused + " It has been reloaded."};
}

Store::Result Store::change(const std::function<std::expected<void, CoreError>(Settings&)>& edit) {
  // Changes are serialised from the copy to the install, so two threads
  // changing at once cannot leave memory and disk holding different winners.
  std::lock_guard serial(*changing_);
  // settings() takes lock_ in shared mode, which is a different mutex from changing_, so this copy
  // cannot deadlock. An edit that returns an error leaves both memory and file untouched.
  Settings copy = settings();
  if (auto ok = edit(copy); !ok) return std::unexpected(ok.error());
  return commit(std::move(copy));
}

Store::Result Store::upsert_sequence(KeySequence sequence) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    // The check sees the list as it stands, before this sequence replaces or joins it. An entry
    // with the same id is overwritten in its place; otherwise the sequence is appended, and
    // sort_bindings runs in commit either way.
    if (auto ok = rules::check_sequence(sequence, s.sequences); !ok) return ok;
    auto same = std::ranges::find(s.sequences, sequence.id, &KeySequence::id);
    if (same != s.sequences.end()) {
      *same = std::move(sequence);
    } else {
      s.sequences.push_back(std::move(sequence));
    }
    return {};
  });
}

Store::Result Store::remove_sequence(std::string_view id) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    // erase_if removes every entry with this id and returns how many it removed; zero means the id
    // was already gone.
    if (std::erase_if(s.sequences, [&](const KeySequence& q) { return q.id == id; }) == 0) {
      return std::unexpected(CoreError{CoreError::Kind::NotFound, "That sequence is no longer in the config."});
    }
    return {};
  });
}

Store::Result Store::upsert_global_key(GlobalKey key) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    if (auto ok = rules::check_global_key(key, s.global_keys, s.activation_hotkey, spelling_); !ok) return ok;
    auto same = std::ranges::find(s.global_keys, key.id, &GlobalKey::id);
    if (same != s.global_keys.end()) {
      *same = std::move(key);
    } else {
      s.global_keys.push_back(std::move(key));
    }
    return {};
  });
}

Store::Result Store::remove_global_key(std::string_view id) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    if (std::erase_if(s.global_keys, [&](const GlobalKey& k) { return k.id == id; }) == 0) {
      return std::unexpected(CoreError{CoreError::Kind::NotFound, "That global key is no longer in the config."});
    }
    return {};
  });
}

Store::Result Store::set_activation_hotkey(Hotkey hotkey) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    // The spelling given at open shapes the wording of the error check_hotkey returns.
    if (auto ok = check_hotkey(hotkey.key_code, hotkey.modifiers, spelling_); !ok) return ok;
    s.activation_hotkey = hotkey;
    return {};
  });
}

Store::Result Store::set_main_window(WindowSize size) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    if (auto ok = rules::check_main_window(size); !ok) return ok;
    s.main_window = size;
    return {};
  });
}

Store::Result Store::set_settings_window(WindowSize size) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    // Any size is taken here, unlike in set_main_window. A size that is not finite is refused
    // later, when files::write encodes the settings.
    s.settings_window = size;
    return {};
  });
}

Store::Result Store::set_view_type(ViewType view_type) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    s.view_type = view_type;
    return {};
  });
}

Store::Result Store::set_appearance(Appearance appearance) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    s.appearance = appearance;
    return {};
  });
}

Store::Result Store::replace(Settings settings) {
  return change([&](Settings& s) -> std::expected<void, CoreError> {
    // Only the incoming activation hotkey is checked before the whole copy is replaced.
    const Hotkey chord = settings.activation_hotkey;
    if (auto ok = check_hotkey(chord.key_code, chord.modifiers, spelling_); !ok) return ok;
    s = std::move(settings);
    return {};
  });
}

Store::Result Store::reset_to_defaults() {
  return change([](Settings& s) -> std::expected<void, CoreError> {
    // Uses default_settings, not any defaults function passed to open.
    s = default_settings();
    return {};
  });
}

Store::Result Store::clear_bindings() {
  return change([](Settings& s) -> std::expected<void, CoreError> {
    s.sequences.clear();
    s.global_keys.clear();
    return {};
  });
}

// The in-memory settings are dropped for the file's contents without any fingerprint check.
Store::Result Store::reload() {
  // Serialised with the changes: the bytes read become the ones a save checks.
  std::lock_guard serial(*changing_);
  auto loaded = files::load(path_);
  if (!loaded) return std::unexpected(loaded.error());
  known_ = Known::of(loaded->bytes);
  auto installed = std::make_shared<const Settings>(std::move(loaded->settings));
  std::unique_lock guard(*lock_);
  settings_ = installed;
  return *installed;
}

// Writes a snapshot to another path with no before-rename check, and leaves known_ alone.
std::expected<void, CoreError> Store::export_to(const fs::path& path) const { return files::write(path, settings()); }

// Reads and parses the file at path without installing it.
Store::Result Store::preview_import(const fs::path& path) const { return files::read(path); }

}  // namespace tavelin
