#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include <tavelin/config.hpp>
#include <tavelin/error.hpp>
#include <tavelin/keys.hpp>

namespace tavelin {

// Every rule of the store that `settings` breaks, as the store's own refusals,
// in the order of the file: what a hand-edited file may hold that no change
// through the store could have made (a sequence that another one hides, two
// bindings with one chord or one id, a chord without ⌘, ⌥ or ⌃, …). Empty for
// settings the store could have saved. Chords are written with `spelling`.
std::vector<CoreError> settings_problems(const Settings& settings, const ChordSpelling& spelling = {});

// A problem of a configuration file and where it begins: 1-based line and
// column (characters, as an editor counts them), both 0 for a problem with no
// place in the text.
struct FileProblem {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;
  bool operator==(const FileProblem&) const = default;
};

// Every problem of the configuration text `json`: the reader's refusal, or
// else each of settings_problems at the binding or member it is about. Empty
// for a file the application would take as it is.
std::vector<FileProblem> file_problems(std::string_view json, const ChordSpelling& spelling = {});

// Owns the configuration: one Settings in memory and its JSON file on disk.
// Every change is validated, sorted, written to a temporary file, renamed over
// the file and only then installed, so nothing reaches memory that is not on
// disk. A change never replaces a file that was edited since the store last
// read or wrote it: it is refused, and the edited file is read instead. Every
// operation may be called from any thread. Its refusals write chords with the
// spelling it was opened with.
class Store {
 public:
  static std::expected<Store, CoreError> open(const std::filesystem::path& path, const ChordSpelling& spelling = {});
  // The same, writing what `defaults` makes rather than default_settings()
  // when there is no file yet: a front end may fit its first defaults to its
  // system. Asked only then.
  static std::expected<Store, CoreError> open(const std::filesystem::path& path, const ChordSpelling& spelling,
                                              const std::function<Settings()>& defaults);

  Store(Store&&) noexcept = default;
  Store& operator=(Store&&) noexcept = default;

  // Where the configuration lives; invalid UTF-8 shows as U+FFFD.
  std::string path() const;

  Settings settings() const;
  // The settings in force themselves, shared rather than copied: a holder
  // keeps them as they were, a change installs new ones beside them.
  std::shared_ptr<const Settings> shared_settings() const;
  std::vector<KeySequence> sequences() const;
  std::vector<GlobalKey> global_keys() const;
  Hotkey activation_hotkey() const;
  WindowSize main_window() const;
  WindowSize settings_window() const;
  ViewType view_type() const;
  Appearance appearance() const;
  std::string default_terminal() const;
  // The terminals to list: the fallback, the recognised ones of `installed`
  // in catalogue order, the other ones of `installed` in the order given
  // (terminals this system found that the catalogue does not know), the ones
  // browsed to, and the default; none taken off the list, each once.
  std::vector<std::string> terminal_list(const std::vector<std::string>& installed) const;

  using Result = std::expected<Settings, CoreError>;

  Result upsert_sequence(KeySequence sequence);
  Result remove_sequence(std::string_view id);
  Result upsert_global_key(GlobalKey key);
  Result remove_global_key(std::string_view id);
  Result set_activation_hotkey(Hotkey hotkey);
  Result set_main_window(WindowSize size);
  Result set_settings_window(WindowSize size);
  Result set_view_type(ViewType view_type);
  Result set_appearance(Appearance appearance);
  Result replace(Settings settings);
  Result reset_to_defaults();
  Result clear_bindings();
  Result add_terminal(std::string_view bundle_id);
  Result remove_terminal(std::string_view bundle_id);
  Result set_default_terminal(std::string_view bundle_id);

  Result reload();
  std::expected<void, CoreError> export_to(const std::filesystem::path& path) const;
  Result preview_import(const std::filesystem::path& path) const;

 private:
  Store(std::filesystem::path path, Settings settings, std::string known, const ChordSpelling& spelling);
  Result commit(Settings settings);
  // The refusal of a save that found the file edited meanwhile, after taking
  // the edited file in when it can be read.
  CoreError take_in_edit();
  // Copy, edit (which may refuse), commit: the one way a change is made.
  Result change(const std::function<std::expected<void, CoreError>(Settings&)>& edit);

  std::filesystem::path path_;
  ChordSpelling spelling_;
  std::unique_ptr<std::shared_mutex> lock_;
  std::unique_ptr<std::mutex> changing_;
  std::shared_ptr<const Settings> settings_;  // replaced whole, never changed in place
  // The file as the store last read or wrote it, by its length and a digest
  // of its bytes: enough to tell an edit made meanwhile without keeping a
  // copy of the whole file while the program runs. Guarded by `changing_`.
  struct Known {
    std::size_t size = 0;
    std::size_t digest = 0;
    static Known of(std::string_view bytes);
    bool operator==(const Known&) const = default;
  };
  Known known_;
};

}  // namespace tavelin
