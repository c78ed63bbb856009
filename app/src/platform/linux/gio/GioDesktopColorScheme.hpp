#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/DesktopColorScheme.hpp"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GSettings GSettings;
typedef struct _GVariant GVariant;

namespace tavelin::app {

// The desktop's dark or light preference, from the first source that has
// one: the freedesktop settings portal on the session bus, else GNOME's
// interface settings where that schema is installed. Changes arrive through
// the GLib main context of the thread that made it, which Qt's event loop
// runs on Debian.
class GioDesktopColorScheme final : public DesktopColorScheme {
 public:
  struct Sources {
    // The session bus; none: no portal is asked.
    std::optional<std::string> busAddress;
    std::string interfaceSchema = "org.gnome.desktop.interface";
    // The session's: DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus
    // when that socket exists. Never starts a bus of its own.
    static Sources ofSession();
  };

  explicit GioDesktopColorScheme(Sources sources = Sources::ofSession());
  ~GioDesktopColorScheme() override;
  GioDesktopColorScheme(const GioDesktopColorScheme&) = delete;
  GioDesktopColorScheme& operator=(const GioDesktopColorScheme&) = delete;

  ColorScheme current() const override { return current_; }
  void setObserver(std::function<void(ColorScheme)> observer) override { observer_ = std::move(observer); }

  // Where the preference comes from, as a phrase for the log; none when
  // the desktop publishes none and the toolkit's palette decides.
  std::optional<std::string> source() const;

  // The portal's and GNOME's values as preferences.
  static ColorScheme fromPortal(unsigned value);
  static ColorScheme fromGnome(const std::string& value);

 private:
  bool followPortal(const std::string& address);
  bool followGnome(const std::string& schema);
  void changed(ColorScheme scheme);
  static void onPortalSignal(GDBusConnection*, const char*, const char*, const char*, const char*,
                             GVariant* parameters, void* self);
  static void onGnomeChanged(GSettings* settings, const char* key, void* self);

  ColorScheme current_ = ColorScheme::noPreference;
  std::function<void(ColorScheme)> observer_;
  GDBusConnection* bus_ = nullptr;
  unsigned signal_ = 0;
  GSettings* settings_ = nullptr;
};

}  // namespace tavelin::app
