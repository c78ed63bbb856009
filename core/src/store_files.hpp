#pragma once

// The store's file procedures: reading a whole configuration file, and
// writing one through a temporary file renamed over it.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <tavelin/config.hpp>
#include <tavelin/error.hpp>

namespace tavelin::files {

// The operating system's description of an errno value, in the form
// "No such file or directory (os error 2)".
std::string os_reason(int error);

// A path as a person reads it; bytes that are not UTF-8 show as U+FFFD.
std::string display(const std::filesystem::path& path);

// "config.json" → "config.json.tmp", "backup.txt" → "backup.json.tmp",
// "config" → "config.json.tmp".
std::filesystem::path temporary_path(const std::filesystem::path& path);

// Where a write to `path` must land: the file a symbolic link points to, so a
// linked configuration keeps its link; otherwise `path` itself.
std::filesystem::path write_target(const std::filesystem::path& path);

std::expected<Settings, CoreError> read(const std::filesystem::path& path);

// A configuration as read, with the bytes it was read from.
struct Loaded {
  Settings settings;
  std::string bytes;
};
std::expected<Loaded, CoreError> load(const std::filesystem::path& path);

// The bytes of the file at `path` now: nothing when no file is there; the
// errno value when it is there but cannot be read.
std::expected<std::optional<std::string>, int> bytes_on_disk(const std::filesystem::path& path);

std::expected<void, CoreError> write(const std::filesystem::path& path, const Settings& settings);

// The same write, with `before_rename` called once the temporary file is
// complete: a refusal from it removes the temporary file and leaves the file
// alone. Gives the bytes written.
using WriteCheck = std::function<std::expected<void, CoreError>()>;
std::expected<std::string, CoreError> write(const std::filesystem::path& path, const Settings& settings,
                                            const WriteCheck& before_rename);

// Whether writes flush the temporary file and the folder to the disk before
// and after the rename. On by default; only benchmarks turn it off, to show
// what durability costs.
void set_durable_writes(bool durable);

}  // namespace tavelin::files
