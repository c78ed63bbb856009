#pragma once

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace tavelin::app {

// Owners for what GLib hands over to be freed, each with GLib's own free.
struct GObjectUnref {
  void operator()(void* object) const noexcept { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(void* memory) const noexcept { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

struct GErrorFree {
  void operator()(GError* error) const noexcept { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// The application as a desktop entry, or null when it is none (GIO lists
// other kinds too).
inline GDesktopAppInfo* asDesktopAppInfo(GAppInfo* info) {
  if (info == nullptr ||
      g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(info), g_desktop_app_info_get_type()) == 0) {
    return nullptr;
  }
  return reinterpret_cast<GDesktopAppInfo*>(info);
}

}  // namespace tavelin::app
