/*
 * Answers role questions by walking GIO's list of installed applications and then looking the
 * chosen id up in entries_, so every answer is a DesktopEntry. Selection works by category,
 * keyword or executable. firstId gathers every match and returns the smallest id, so the result
 * does not depend on GIO's order. The default handler for a content type comes from GIO. URLs,
 * which are entry files or program paths, resolve to real program paths and names.
 */
#include "platform/linux/gio/GioRoleDesktop.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>

#include <tavelin/terminal.hpp>
#include <tavelin/text.hpp>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/linux/gio/GlibOwned.hpp"

namespace tavelin::app {
namespace {

namespace fs = std::filesystem;

// The id of the first installed application, by id, that `accepts`; shown
// ones only unless told otherwise.
std::optional<std::string> firstId(const std::function<bool(GDesktopAppInfo*)>& accepts, bool shownOnly = true) {
  // All matches are kept and the smallest id is returned: if "b-term" and "a-term" both match, the
  // result is "a-term".
  std::vector<std::string> ids;
  GList* list = g_app_info_get_all();
  for (GList* item = list; item != nullptr; item = item->next) {
    auto* app = static_cast<GAppInfo*>(item->data);
    GDesktopAppInfo* info = asDesktopAppInfo(app);
    const char* id = g_app_info_get_id(app);
    if (info == nullptr || id == nullptr || (shownOnly && !g_app_info_should_show(app))) continue;
    // GIO's id still ends in ".desktop"; stripped so it compares with entries_ ids.
    if (accepts(info)) ids.push_back(desktopIdOfFileName(id));
  }
  // Unrefs every app info; the borrowed info and id pointers are not used after this.
  g_list_free_full(list, g_object_unref);
  if (ids.empty()) return std::nullopt;
  return std::ranges::min(ids);
}

// Splits on the separator and compares each piece with same_bundle_id: "Utility;TerminalEmulator;"
// with ';' matches "TerminalEmulator". A trailing separator ends the loop, and a null list matches
// nothing.
bool listed(const char* list, std::string_view word, char separator) {
  if (list == nullptr) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const auto end = rest.find(separator);
    if (same_bundle_id(rest.substr(0, end), word)) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// PATH lookup then link resolution; any failure gives none.
std::optional<fs::path> realProgram(const char* name) {
  if (name == nullptr || *name == '\0') return std::nullopt;
  const GCharPtr found{g_find_program_in_path(name)};
  if (!found) return std::nullopt;
  std::error_code error;
  fs::path real = fs::canonical(found.get(), error);
  if (error) return std::nullopt;
  return real;
}

}  // namespace

std::optional<DesktopEntry> GioRoleDesktop::entry(std::string_view id) const { return entries_.find(id); }

std::optional<DesktopEntry> GioRoleDesktop::defaultHandler(std::string_view contentType) const {
  const std::string type(contentType);
  // FALSE: the handler need not accept URIs.
  GAppInfo* handler = g_app_info_get_default_for_type(type.c_str(), FALSE);
  if (handler == nullptr) return std::nullopt;
  const char* id = g_app_info_get_id(handler);
  // A handler entries_ cannot find gives none; the id belongs to handler, so the unref comes after
  // the lookup.
  std::optional<DesktopEntry> found = id != nullptr ? entries_.find(desktopIdOfFileName(id)) : std::nullopt;
  g_object_unref(handler);
  return found;
}

std::optional<DesktopEntry> GioRoleDesktop::withCategory(std::string_view category) const {
  const auto id =
      firstId([&](GDesktopAppInfo* info) { return listed(g_desktop_app_info_get_categories(info), category, ';'); });
  return id ? entries_.find(*id) : std::nullopt;
}

std::optional<DesktopEntry> GioRoleDesktop::withKeyword(std::string_view keyword) const {
  const auto id = firstId([&](GDesktopAppInfo* info) {
    const char* const* keywords = g_desktop_app_info_get_keywords(info);
    for (; keywords != nullptr && *keywords != nullptr; ++keywords) {
      if (same_bundle_id(*keywords, keyword)) return true;
    }
    return false;
  });
  return id ? entries_.find(*id) : std::nullopt;
}

// Same path, or wanted is a wrapper: the executable's name plus kWrapperSuffix in the same folder.
bool GioRoleDesktop::runsSameProgram(const fs::path& executable, const fs::path& wanted) {
  if (executable == wanted) return true;
  const std::string name = wanted.filename().string();
  return name.ends_with(kWrapperSuffix) &&
         executable == wanted.parent_path() / name.substr(0, name.size() - kWrapperSuffix.size());
}

std::optional<DesktopEntry> GioRoleDesktop::runningProgram(std::string_view program) const {
  const std::string wanted(program);
  std::function<bool(GDesktopAppInfo*)> runs;
  // A name with a slash is a path, canonicalized and compared with each entry's resolved
  // executable. A bare name is compared with the executable's file name only, with no PATH lookup.
  if (wanted.find('/') != std::string::npos) {
    std::error_code error;
    const fs::path real = fs::canonical(wanted, error);
    if (error) return std::nullopt;
    runs = [real](GDesktopAppInfo* info) {
      const auto executable = realProgram(g_app_info_get_executable(reinterpret_cast<GAppInfo*>(info)));
      return executable && runsSameProgram(*executable, real);
    };
  } else {
    runs = [&wanted](GDesktopAppInfo* info) {
      const char* executable = g_app_info_get_executable(reinterpret_cast<GAppInfo*>(info));
      return executable != nullptr && fs::path(executable).filename() == wanted;
    };
  }
  auto id = firstId(runs);
  // Hidden entries are considered only when no shown entry runs the program.
  if (!id) id = firstId(runs, false);
  return id ? entries_.find(*id) : std::nullopt;
}

std::vector<DesktopEntry> GioRoleDesktop::entriesWithCategory(std::string_view category) const {
  std::vector<DesktopEntry> found;
  GList* list = g_app_info_get_all();
  for (GList* item = list; item != nullptr; item = item->next) {
    auto* app = static_cast<GAppInfo*>(item->data);
    GDesktopAppInfo* info = asDesktopAppInfo(app);
    const char* id = g_app_info_get_id(app);
    if (info == nullptr || id == nullptr || !g_app_info_should_show(app)) continue;
    if (!listed(g_desktop_app_info_get_categories(info), category, ';')) continue;
    // Entries GIO lists but entries_ cannot find are dropped.
    if (auto entry = entries_.find(desktopIdOfFileName(id))) found.push_back(std::move(*entry));
  }
  g_list_free_full(list, g_object_unref);
  // Case-blind order by name, with ties broken by id so the order is fixed.
  std::ranges::sort(found, [](const DesktopEntry& a, const DesktopEntry& b) {
    const std::string left = text::lowercase(a.name), right = text::lowercase(b.name);
    return left != right ? left < right : a.id < b.id;
  });
  return found;
}

std::optional<std::string> GioRoleDesktop::programAt(const std::string& url) const {
  // An entry file gives the program its Exec names; any other URL must itself be a program.
  if (url.ends_with(".desktop")) return DesktopEntries::programOf(url);
  std::error_code error;
  const fs::path real = fs::canonical(url, error);
  // Canonicalized first, so the path returned is the real file, with links followed.
  if (error || !DesktopEntries::isProgram(real.string())) return std::nullopt;
  return real.string();
}

std::optional<std::string> GioRoleDesktop::nameAt(const std::string& url) const {
  if (url.ends_with(".desktop")) {
    const auto entry = entries_.entryAt(url);
    return entry ? std::optional(entry->name) : std::nullopt;
  }
  if (!DesktopEntries::isProgram(url)) return std::nullopt;
  // The name of an entry that runs this program; failing that, the real file's name, so a link to
  // /opt/y/bin/y gives "y".
  if (auto entry = runningProgram(url)) return std::move(entry->name);
  const auto program = programAt(url);
  return program ? std::optional(fs::path(*program).filename().string()) : std::nullopt;
}

std::optional<std::string> GioRoleDesktop::program(std::string_view name) const {
  const std::string wanted(name);
  // A PATH lookup only: unlike realProgram, links are not followed.
  const GCharPtr found{g_find_program_in_path(wanted.c_str())};
  if (!found) return std::nullopt;
  return std::string(found.get());
}

}  // namespace tavelin::app
