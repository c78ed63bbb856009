/*
 * Tracks the desktop's dark or light preference. The constructor first tries the portal on the
 * session bus: it connects, reads appearance/color-scheme once and, if a value comes back,
 * subscribes to SettingChanged. Otherwise it drops the connection and falls back to GSettings, but
 * only where the schema has the key. At most one of bus_ and settings_ is ever set, and source()
 * and the destructor depend on that. Both signal paths feed changed(), which reports only real
 * transitions to the observer.
 */
#include "platform/linux/gio/GioDesktopColorScheme.hpp"

#include <gio/gio.h>

#include <filesystem>

#include "platform/linux/gio/GlibOwned.hpp"

namespace tavelin::app {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kGnomeKey = "color-scheme";
// A portal that is installed but not yet running is started by the bus on
// this call; one that does not answer by then is taken as absent.
constexpr int kPortalTimeoutMs = 3000;

// The portal wraps the value in a variant, older versions in two.
std::optional<unsigned> portalValue(GVariant* value) {
  // Takes a reference of its own so the loop can drop every layer the same way and leave the
  // caller's reference alone; v(v(u)) unwraps twice to the bare uint32.
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* next = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = next;
  }
  std::optional<unsigned> result;
  // Anything but a uint32 under the wrapping gives none, which followPortal takes as "no such
  // setting".
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) result = g_variant_get_uint32(inner);
  g_variant_unref(inner);
  return result;
}

}  // namespace

GioDesktopColorScheme::Sources GioDesktopColorScheme::Sources::ofSession() {
  Sources sources;
  // An empty variable counts as unset and falls through to the runtime folder's socket.
  if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    sources.busAddress = address;
  } else if (const char* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    std::error_code error;
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    // A missing folder or a non-socket leaves busAddress empty, so the constructor goes straight
    // to GSettings.
    if (std::filesystem::is_socket(socket, error)) sources.busAddress = "unix:path=" + socket.string();
  }
  return sources;
}

ColorScheme GioDesktopColorScheme::fromPortal(unsigned value) {
  // Any value other than 1 and 2, including 0, means no preference.
  switch (value) {
    case 1: return ColorScheme::dark;
    case 2: return ColorScheme::light;
    default: return ColorScheme::noPreference;
  }
}

ColorScheme GioDesktopColorScheme::fromGnome(const std::string& value) {
  if (value == "prefer-dark") return ColorScheme::dark;
  if (value == "prefer-light") return ColorScheme::light;
  return ColorScheme::noPreference;
}

GioDesktopColorScheme::GioDesktopColorScheme(Sources sources) {
  // The portal wins; GNOME is asked only when there is no bus address or the portal gives no
  // value.
  if (sources.busAddress && followPortal(*sources.busAddress)) return;
  followGnome(sources.interfaceSchema);
}

GioDesktopColorScheme::~GioDesktopColorScheme() {
  // The subscription id belongs to bus_, so it is removed before the connection is released.
  if (signal_ != 0) g_dbus_connection_signal_unsubscribe(bus_, signal_);
  if (bus_ != nullptr) g_object_unref(bus_);
  if (settings_ != nullptr) {
    // Removes every handler connected with this object as data, so a later settings change cannot
    // call into a destroyed object.
    g_signal_handlers_disconnect_by_data(settings_, this);
    g_object_unref(settings_);
  }
}

std::optional<std::string> GioDesktopColorScheme::source() const {
  // bus_ survives only a successful portal read, because followPortal resets it otherwise.
  if (bus_ != nullptr) return "the desktop's settings portal";
  if (settings_ != nullptr) return "GNOME's interface settings";
  return std::nullopt;
}

bool GioDesktopColorScheme::followPortal(const std::string& address) {
  GError* error = nullptr;
  // A connection of our own to the given address, authenticated and registered as a message-bus
  // client; this call blocks.
  bus_ = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus_ == nullptr) {
    g_clear_error(&error);
    return false;
  }
  // Keeps a closed bus from ending the process.
  g_dbus_connection_set_exit_on_close(bus_, FALSE);
  // Read("org.freedesktop.appearance", "color-scheme") must reply "(v)"; it blocks for up to
  // kPortalTimeoutMs.
  GVariant* reply = g_dbus_connection_call_sync(bus_, kPortalName, kPortalPath, kSettingsInterface, "Read",
                                                g_variant_new("(ss)", kAppearance, kColorScheme),
                                                G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kPortalTimeoutMs,
                                                nullptr, &error);
  std::optional<unsigned> value;
  if (reply != nullptr) {
    // Child 0 is the boxed value; portalValue unwraps it and takes its own reference.
    GVariant* boxed = g_variant_get_child_value(reply, 0);
    value = portalValue(boxed);
    g_variant_unref(boxed);
    g_variant_unref(reply);
  }
  // Cleared either way: a failed call only leaves value empty.
  g_clear_error(&error);
  // No portal, or one whose desktop keeps no such setting: ask elsewhere.
  if (!value) {
    g_object_unref(bus_);
    bus_ = nullptr;
    return false;
  }
  current_ = fromPortal(*value);
  // arg0 is filtered to the appearance namespace, so only those signals arrive; the handler still
  // checks the key.
  signal_ = g_dbus_connection_signal_subscribe(
      bus_, kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kAppearance, G_DBUS_SIGNAL_FLAGS_NONE,
      &GioDesktopColorScheme::onPortalSignal, this, nullptr);
  return true;
}

void GioDesktopColorScheme::onPortalSignal(GDBusConnection*, const char*, const char*, const char*, const char*,
                                           GVariant* tuple, void* self) {
  if (!g_variant_is_of_type(tuple, G_VARIANT_TYPE("(ssv)"))) return;
  const char* space = nullptr;
  const char* key = nullptr;
  GVariant* boxed = nullptr;
  // "&s" borrows the strings from the tuple, while "v" gives a new reference that is released just
  // below.
  g_variant_get(tuple, "(&s&sv)", &space, &key, &boxed);
  const bool ours = g_strcmp0(space, kAppearance) == 0 && g_strcmp0(key, kColorScheme) == 0;
  const auto value = ours ? portalValue(boxed) : std::nullopt;
  g_variant_unref(boxed);
  // A malformed value is dropped; an unknown number becomes noPreference.
  if (value) static_cast<GioDesktopColorScheme*>(self)->changed(fromPortal(*value));
}

bool GioDesktopColorScheme::followGnome(const std::string& schemaId) {
  // GSettings aborts on a schema or key it does not know: look first.
  GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
  if (schemas == nullptr) return false;
  // TRUE looks through parent schema sources as well.
  GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, schemaId.c_str(), TRUE);
  if (schema == nullptr) return false;
  const bool hasKey = g_settings_schema_has_key(schema, kGnomeKey) != FALSE;
  g_settings_schema_unref(schema);
  if (!hasKey) return false;
  settings_ = g_settings_new(schemaId.c_str());
  const GCharPtr value{g_settings_get_string(settings_, kGnomeKey)};
  // A null string reads as empty, giving noPreference.
  current_ = fromGnome(value ? value.get() : "");
  // The detailed signal fires only for this key; this is the data the destructor disconnects.
  g_signal_connect(settings_, "changed::color-scheme", G_CALLBACK(&GioDesktopColorScheme::onGnomeChanged), this);
  return true;
}

void GioDesktopColorScheme::onGnomeChanged(GSettings* settings, const char* key, void* self) {
  const GCharPtr value{g_settings_get_string(settings, key)};
  const ColorScheme scheme = fromGnome(value ? value.get() : "");
  static_cast<GioDesktopColorScheme*>(self)->changed(scheme);
}

void GioDesktopColorScheme::changed(ColorScheme scheme) {
  // Repeats are dropped so the observer sees only transitions; the value read in the constructor
  // is never reported.
  if (scheme == current_) return;
  current_ = scheme;
  if (observer_) observer_(scheme);
}

}  // namespace tavelin::app
