/*
 * Wraps GIO's desktop-entry support for finding, naming, matching and starting applications. Entry
 * files are looked up through the applications folders in precedence order, the user's data folder
 * first. Each is loaded by loadEntry, which treats hidden entries as absent, and turned into a
 * DesktopEntry by entryOf. An entry's id comes from its path under its folder, with subfolders
 * joined by dashes. Entries are started by parsing their Exec line here and spawning the program
 * detached, while URIs and folders go to GIO's default handler.
 */
#include "platform/linux/gio/DesktopEntries.hpp"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include <tavelin/terminal.hpp>

#include "platform/ApplicationName.hpp"
#include "platform/linux/gio/GlibOwned.hpp"

namespace tavelin::app {
namespace {

namespace fs = std::filesystem;

// GLib's own messages are phrases; ours end as sentences do.
std::string sentence(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  // An empty text stays empty, with no lone period. For example, "No such file\n" becomes "No such
  // file.".
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

// Falls back to `otherwise` when there is no GError or it carries no message.
std::string describe(const GError* error, const char* otherwise) {
  return sentence(error != nullptr && error->message != nullptr ? error->message : otherwise);
}

// Only ASCII letters are folded, so "Foo.APP" matches ".app".
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text::equal_ignoring_ascii_case(text.substr(text.size() - suffix.size()), suffix);
}

// The applications folders in the order GIO gives them precedence.
std::vector<fs::path> applicationFolders() {
  // These folders are not checked for existence here; the public applicationFolders() filters out
  // those that are missing.
  std::vector<fs::path> folders{fs::path(g_get_user_data_dir()) / "applications"};
  for (const gchar* const* dir = g_get_system_data_dirs(); *dir != nullptr; ++dir) {
    folders.push_back(fs::path(*dir) / "applications");
  }
  return folders;
}

std::string idForPath(const fs::path& file) {
  for (const fs::path& folder : applicationFolders()) {
    // The comparison is purely lexical: no links are resolved. The first folder that contains the
    // file wins. For example, /usr/share/applications/kde/foo.desktop gives "kde-foo". A file
    // outside every folder yields an empty path or one starting with "..", so it falls through to
    // its bare file name.
    const fs::path relative = file.lexically_relative(folder);
    if (!relative.empty() && *relative.begin() != "..") return desktopIdForRelativePath(relative.string());
  }
  return desktopIdOfFileName(file.filename().string());
}

// Null strings from GIO become empty, and an empty StartupWMClass counts as none. A nameless entry
// is named by its id, so error messages always have something to show.
DesktopEntry entryOf(GDesktopAppInfo* info, std::string id) {
  GAppInfo* app = reinterpret_cast<GAppInfo*>(info);
  const char* name = g_app_info_get_name(app);
  const char* file = g_desktop_app_info_get_filename(info);
  const char* wmClass = g_desktop_app_info_get_startup_wm_class(info);
  DesktopEntry entry{std::move(id), file != nullptr ? file : "", name != nullptr ? name : "", std::nullopt};
  if (wmClass != nullptr && *wmClass != '\0') entry.startupWMClass = wmClass;
  if (entry.name.empty()) entry.name = entry.id;
  return entry;
}

GObjectPtr<GDesktopAppInfo> loadEntry(const std::string& path) {
  GObjectPtr<GDesktopAppInfo> info{g_desktop_app_info_new_from_filename(path.c_str())};
  // A Hidden entry counts as deleted, so every caller of loadEntry sees it as absent.
  if (info && g_desktop_app_info_get_is_hidden(info.get())) info.reset();
  return info;
}

// Runs in the child before exec; setsid detaches it from our process group and controlling
// terminal. Its result is ignored.
void newSession(gpointer) { ::setsid(); }

// Starts a program that outlives us and owes us nothing: GLib forks twice, so
// it is not our child to reap; it starts a session of its own; its standard
// streams are /dev/null and every other descriptor is closed, so no pipe of
// ours stays open in it.
std::expected<int, std::string> spawnDetached(const std::vector<std::string>& argv, const char* workingDirectory) {
  std::vector<gchar*> args;
  // The pointers borrow from `argv`, which outlives the call. The trailing null is the terminator
  // g_spawn_async needs.
  for (const std::string& arg : argv) args.push_back(const_cast<gchar*>(arg.c_str()));
  args.push_back(nullptr);
  GPid pid = 0;
  GError* raw = nullptr;
  const auto flags =
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  // A null environment means the child inherits ours. G_SPAWN_SEARCH_PATH lets argv[0] be a bare
  // name found on PATH.
  const bool started = g_spawn_async(workingDirectory, args.data(), nullptr, flags, newSession, nullptr, &pid, &raw);
  // The error is owned from here, so it is freed on every return.
  const GErrorPtr error{raw};
  if (!started) return std::unexpected(describe(error.get(), "The program could not be started"));
  return pid;
}

// Opens the URI with the application GIO chooses for it (mimeapps.list, then
// the entries' MimeType), started detached as every launch here is: its
// standard streams on /dev/null, in a session of its own.
std::expected<void, std::string> openWithDefaultHandler(const std::string& uri) {
  const GObjectPtr<GFile> file{g_file_new_for_uri(uri.c_str())};
  GError* raw = nullptr;
  const GObjectPtr<GAppInfo> handler{g_file_query_default_handler(file.get(), nullptr, &raw)};
  GErrorPtr error{raw};
  // GLib needs each GError out-parameter to start as null, so the pointer is cleared before it is
  // reused.
  raw = nullptr;
  if (GDesktopAppInfo* desktop = asDesktopAppInfo(handler.get())) {
    // One descriptor serves all three standard streams. O_CLOEXEC keeps it out of children started
    // elsewhere. It is closed after the launch, whatever the outcome.
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // A one-node list on the stack holds the URI, so there is nothing to allocate or free.
    GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
    const bool launched =
        g_desktop_app_info_launch_uris_as_manager_with_fds(desktop, &uris, nullptr, G_SPAWN_SEARCH_PATH, newSession,
                                                           nullptr, nullptr, nullptr, devnull, devnull, devnull, &raw);
    error.reset(raw);
    if (devnull >= 0) ::close(devnull);
    if (launched) return {};
    return std::unexpected(describe(error.get(), "The application for it could not be started"));
  }
  // A handler that is not a desktop entry: GIO launches it its own way.
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw)) return {};
  error.reset(raw);
  return std::unexpected(describe(error.get(), "No application here opens it"));
}

}  // namespace

std::string desktopIdOfFileName(std::string_view name) {
  constexpr std::string_view suffix = ".desktop";
  // Stripped only when a name remains before the suffix, so ".desktop" itself stays as it is. The
  // match is case-sensitive.
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.remove_suffix(suffix.size());
  return std::string(name);
}

std::string desktopIdForRelativePath(std::string_view relative) {
  std::string id = desktopIdOfFileName(relative);
  // Follows the desktop-entry id rule for subfolders: "kde/foo.desktop" becomes "kde-foo".
  std::ranges::replace(id, '/', '-');
  return id;
}

// Tries each rule in turn and returns the first entry, in list order, that satisfies it.
// StartupWMClass is compared with the window's class, then its instance. The entry id is then
// compared with the GTK application id, the instance and the class. A missing value on either side
// never matches.
std::optional<DesktopEntry> matchWindow(const std::vector<DesktopEntry>& entries, const WindowIdentity& window) {
  const auto firstWhere = [&](auto&& matches) -> std::optional<DesktopEntry> {
    const auto found = std::ranges::find_if(entries, matches);
    if (found == entries.end()) return std::nullopt;
    return *found;
  };
  const auto same = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && same_bundle_id(*a, *b);
  };
  for (const auto* hint : {&window.className, &window.instance}) {
    if (auto entry = firstWhere([&](const DesktopEntry& e) { return same(e.startupWMClass, *hint); })) return entry;
  }
  for (const auto* hint : {&window.gtkApplicationId, &window.instance, &window.className}) {
    if (auto entry = firstWhere([&](const DesktopEntry& e) { return same(e.id, *hint); })) return entry;
  }
  return std::nullopt;
}

std::expected<std::vector<std::string>, std::string> commandLine(std::string_view exec,
                                                                 const std::vector<std::string>& arguments) {
  const std::string text(exec);
  gchar** parsed = nullptr;
  GError* raw = nullptr;
  // Splits the line by shell quoting rules, so quoted arguments keep their spaces.
  const bool ok = g_shell_parse_argv(text.c_str(), nullptr, &parsed, &raw);
  const GErrorPtr error{raw};
  if (!ok) return std::unexpected(describe(error.get(), "The command line cannot be read"));

  std::vector<std::string> argv;
  for (gchar** arg = parsed; *arg != nullptr; ++arg) {
    const std::string_view original(*arg);
    std::string kept;
    bool hadFieldCode = false;
    // Strips field codes: "%%" becomes "%", "%X" is dropped, and a lone "%" at the end is kept.
    // For example, "--file=%f" becomes "--file=", while an argument made only of codes disappears.
    // "foo %U" with arguments {"a"} gives {"foo", "a"}.
    for (std::size_t i = 0; i < original.size(); ++i) {
      if (original[i] != '%' || i + 1 == original.size()) {
        kept += original[i];
      } else if (original[++i] == '%') {
        kept += '%';
      } else {
        hadFieldCode = true;
      }
    }
    // "%U" stands for the files to open, of which there are none: it leaves
    // no empty argument behind.
    if (!(hadFieldCode && kept.empty())) argv.push_back(std::move(kept));
  }
  g_strfreev(parsed);
  // The check comes after stripping, so an Exec of just "%U" is refused here.
  if (argv.empty()) return std::unexpected(std::string("The command line names no program."));
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// Application infos that are not desktop entries are skipped. GIO's ids have ".desktop" removed to
// match the ids used here. The whole list and its objects are released together.
std::vector<DesktopEntry> DesktopEntries::all() const {
  std::vector<DesktopEntry> entries;
  GList* list = g_app_info_get_all();
  for (GList* item = list; item != nullptr; item = item->next) {
    GDesktopAppInfo* info = asDesktopAppInfo(static_cast<GAppInfo*>(item->data));
    const char* id = info != nullptr ? g_app_info_get_id(static_cast<GAppInfo*>(item->data)) : nullptr;
    if (id != nullptr) entries.push_back(entryOf(info, desktopIdOfFileName(id)));
  }
  g_list_free_full(list, g_object_unref);
  return entries;
}

std::optional<DesktopEntry> DesktopEntries::find(std::string_view id) const {
  // An empty id is answered at once, without asking GIO.
  if (id.empty()) return std::nullopt;
  // GIO knows ids only as spelled; the exact spelling is the quick case.
  const std::string file = std::string(id) + ".desktop";
  const GObjectPtr<GDesktopAppInfo> exact{g_desktop_app_info_new(file.c_str())};
  // A hidden exact match falls through to the scan.
  if (exact && !g_desktop_app_info_get_is_hidden(exact.get())) return entryOf(exact.get(), std::string(id));
  // The scan loads every entry and compares ids with same_bundle_id, so an id that differs from
  // the installed spelling in whatever that function allows is still found.
  for (DesktopEntry& entry : all()) {
    if (same_bundle_id(entry.id, id)) return std::move(entry);
  }
  return std::nullopt;
}

namespace {

// Every installed entry file with this id that GIO will load, the one in
// force first, each file once however many links lead to it.
std::vector<std::pair<std::string, GObjectPtr<GDesktopAppInfo>>> loadedCopies(std::string_view id) {
  std::vector<std::pair<std::string, GObjectPtr<GDesktopAppInfo>>> copies;
  std::set<fs::path> seen;
  // Folders are walked in precedence order, so the copy in force comes first.
  for (const fs::path& folder : applicationFolders()) {
    std::error_code error;
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      const fs::path& file = it->path();
      if (file.extension() != ".desktop" || !it->is_regular_file(error)) continue;
      if (same_bundle_id(desktopIdForRelativePath(file.lexically_relative(folder).string()), id)) found.push_back(file);
    }
    // Sorting makes the order within one folder independent of the order the filesystem lists
    // files.
    std::ranges::sort(found);
    for (const fs::path& file : found) {
      const fs::path canonical = fs::weakly_canonical(file, error);
      // The key is the resolved path, so links to one file count once. A path that cannot be
      // resolved is keyed as written.
      if (!seen.insert(error ? file : canonical).second) continue;
      if (auto info = loadEntry(file.string())) copies.emplace_back(file.string(), std::move(info));
    }
  }
  return copies;
}

}  // namespace

std::vector<std::string> DesktopEntries::installedCopies(std::string_view id) const {
  std::vector<std::string> copies;
  // Same order as loadedCopies: the copy in force first.
  for (auto& [path, info] : loadedCopies(id)) copies.push_back(std::move(path));
  return copies;
}

namespace {

std::optional<std::string> realProgramOf(GDesktopAppInfo* info) {
  const char* executable = g_app_info_get_executable(reinterpret_cast<GAppInfo*>(info));
  if (executable == nullptr || *executable == '\0') return std::nullopt;
  // The executable named by GIO is looked up on PATH, then resolved through links. A name not
  // found, or a path that cannot be resolved, gives none.
  const GCharPtr found{g_find_program_in_path(executable)};
  if (!found) return std::nullopt;
  std::error_code error;
  const fs::path real = fs::canonical(found.get(), error);
  if (error) return std::nullopt;
  return real.string();
}

}  // namespace

std::vector<std::string> DesktopEntries::installedPrograms(std::string_view id) const {
  std::vector<std::string> programs;
  for (const auto& [path, info] : loadedCopies(id)) {
    auto real = realProgramOf(info.get());
    // Two entries that reach the same binary through different links give one program. First-seen
    // order is kept.
    if (real && std::ranges::find(programs, *real) == programs.end()) programs.push_back(std::move(*real));
  }
  return programs;
}

std::optional<std::string> DesktopEntries::programOf(const std::string& path) {
  const GObjectPtr<GDesktopAppInfo> info = loadEntry(path);
  return info ? realProgramOf(info.get()) : std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::entryAt(const std::string& path) const {
  const GObjectPtr<GDesktopAppInfo> info = loadEntry(path);
  if (!info) return std::nullopt;
  // The id depends on where the file lies: its path under an applications folder, or otherwise its
  // file name.
  return entryOf(info.get(), idForPath(fs::path(path)));
}

std::optional<DesktopEntry> DesktopEntries::match(const WindowIdentity& window) const {
  return matchWindow(all(), window);
}

std::expected<int, std::string> DesktopEntries::launch(const std::string& path,
                                                       const std::vector<std::string>& arguments,
                                                       const std::optional<TerminalProgram>& terminal) const {
  const GObjectPtr<GDesktopAppInfo> info = loadEntry(path);
  if (!info) return std::unexpected(path + " is not an application entry that can be started.");
  // The name is only used to word the errors below.
  const std::string name = entryOf(info.get(), idForPath(fs::path(path))).name;
  const GCharPtr exec{g_desktop_app_info_get_string(info.get(), "Exec")};
  if (!exec || *exec == '\0') return std::unexpected(name + " has no command to run.");
  const auto argv = commandLine(exec.get(), arguments);
  if (!argv) return std::unexpected(name + "'s command cannot be read: " + argv.error());
  std::vector<std::string> command = *argv;
  // Started bare, a program that wants a terminal would run unseen, its
  // streams on /dev/null.
  if (g_desktop_app_info_get_boolean(info.get(), "Terminal")) {
    if (!terminal) return std::unexpected(name + " runs in a terminal, and there is no terminal here.");
    std::vector<std::string> inTerminal{terminal->path};
    std::ranges::move(terminal_command_line(terminal->program, command), std::back_inserter(inTerminal));
    command = std::move(inTerminal);
  }
  const GCharPtr folder{g_desktop_app_info_get_string(info.get(), "Path")};
  // An empty or missing Path key leaves the child in our working directory. The result is the pid
  // from spawnDetached.
  return spawnDetached(command, folder && *folder != '\0' ? folder.get() : nullptr);
}

std::expected<int, std::string> DesktopEntries::launchProgram(const std::string& path,
                                                              const std::vector<std::string>& arguments) {
  // No Exec parsing here: the path and arguments are passed as they are.
  std::vector<std::string> command{path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return spawnDetached(command, nullptr);
}

bool DesktopEntries::isProgram(const std::string& path) {
  std::error_code error;
  // Only absolute paths qualify. is_regular_file follows links, and access checks that this
  // process may execute the file.
  return path.starts_with('/') && fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> DesktopEntries::applicationFolders() {
  std::vector<std::string> existing;
  for (const fs::path& folder : tavelin::app::applicationFolders()) {
    std::error_code error;
    // Missing folders are dropped, and the precedence order is kept.
    if (fs::is_directory(folder, error)) existing.push_back(folder.string());
  }
  return existing;
}

bool DesktopEntries::isApplicationBundle(const std::string& path) {
  std::string_view trimmed(path);
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  std::error_code error;
  // ".app" matches in any case but needs a name before it: "/x.app" qualifies, while "/.app" and
  // ".app" do not. It must also be a directory. ".desktop" is case-sensitive and must name a
  // regular file.
  if (endsWithIgnoringCase(trimmed, ".app") && trimmed.size() > 4 && trimmed[trimmed.size() - 5] != '/') {
    return fs::is_directory(fs::path(trimmed), error);
  }
  return trimmed.ends_with(".desktop") && fs::is_regular_file(fs::path(trimmed), error);
}

std::string DesktopEntries::displayName(const std::string& path) {
  if (path.ends_with(".desktop")) {
    if (const GObjectPtr<GDesktopAppInfo> info = loadEntry(path)) {
      const char* name = g_app_info_get_name(reinterpret_cast<GAppInfo*>(info.get()));
      // A hidden, unloadable or nameless entry falls back to the name derived from its path.
      if (name != nullptr && *name != '\0') return name;
    }
  }
  return applicationNameAtPath(path);
}

std::expected<void, std::string> DesktopEntries::revealInFileManager(const std::vector<std::string>& paths) {
  // An empty list succeeds at once: nothing is shown and the bus is not contacted.
  if (paths.empty()) return {};
  std::vector<GCharPtr> uris;
  std::vector<const gchar*> uriList;
  for (const std::string& path : paths) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // A path that cannot be made absolute is used as given. One that cannot become a URI is left
    // out of the list.
    uris.emplace_back(g_filename_to_uri((error ? fs::path(path) : absolute).c_str(), nullptr, nullptr));
    // The list borrows from `uris`; moving the owners when the vector grows keeps each string at
    // the same address.
    if (uris.back()) uriList.push_back(uris.back().get());
  }
  uriList.push_back(nullptr);

  // A connection of our own for the one call: the shared session bus would
  // pin whatever bus this process first saw for its whole life.
  GError* raw = nullptr;
  const GCharPtr address{g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw)};
  GErrorPtr error{raw};
  raw = nullptr;
  if (address) {
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    const GObjectPtr<GDBusConnection> bus{
        g_dbus_connection_new_for_address_sync(address.get(), flags, nullptr, nullptr, &raw)};
    error.reset(raw);
    raw = nullptr;
    if (bus) {
      // "(^ass)" packs the null-terminated URI array and an empty startup id. The call waits at
      // most ten seconds.
      GVariant* reply = g_dbus_connection_call_sync(bus.get(), "org.freedesktop.FileManager1",
                                                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                                                    "ShowItems", g_variant_new("(^ass)", uriList.data(), ""), nullptr,
                                                    G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &raw);
      error.reset(raw);
      // The connection belongs to this one call, so it is closed whether or not the call
      // succeeded.
      g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
      if (reply != nullptr) {
        g_variant_unref(reply);
        return {};
      }
    }
  }

  // No file manager answers on the bus: open the folders that hold them with
  // the desktop's application for folders.
  std::set<std::string> folders;
  for (const std::string& path : paths) {
    std::error_code ignored;
    // The set both collapses files that share a folder and orders the folders.
    folders.insert(fs::absolute(path, ignored).parent_path().string());
  }
  std::expected<void, std::string> result;
  for (const std::string& folder : folders) {
    const GCharPtr uri{g_filename_to_uri(folder.c_str(), nullptr, nullptr)};
    auto opened = uri ? openWithDefaultHandler(uri.get()) : std::unexpected(folder + " is not a folder path.");
    if (!opened) {
      // Each failure overwrites the last, so only the last folder that failed is reported. Any
      // failure makes the whole call fail, even when other folders opened.
      result = std::unexpected("no file manager answers on the session bus, and " + folder +
                               " did not open: " + opened.error());
    }
  }
  return result;
}

std::expected<void, std::string> DesktopEntries::openURL(const std::string& url) {
  return openWithDefaultHandler(url);
}

}  // namespace tavelin::app
