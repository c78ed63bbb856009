// The desktop's dark or light preference read for real: a private session
// bus (dbus-daemon) with a settings portal of the test's own on it, and
// GSettings over a schema compiled for the test with the memory backend.

#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/FakeDesktopColorScheme.hpp"
#include "platform/linux/gio/GioDesktopColorScheme.hpp"
#include "temp_dir.hpp"

extern char** environ;

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;

// Runs the calling thread's main context until `done` or ten seconds pass.
bool spinUntil(const std::function<bool()>& done) {
  bool expired = false;
  const guint timer = g_timeout_add_seconds(
      10, [](gpointer flag) { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; }, &expired);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timer);
  // done() is checked one last time, so a condition met in the same iteration as the timeout still
  // counts as success.
  return done();
}

// A session bus of the test's own, on a socket in its folder.
class PrivateBus {
 public:
  // Writes a session config that listens on `unix:dir=` in the folder and lets any name be owned
  // and any message be sent. It then starts dbus-daemon with `--print-address=1` and reads the
  // first line of the child's stdout as the bus address. Every failure path leaves `address` empty
  // and `pid_` at -1.
  explicit PrivateBus(const std::filesystem::path& folder) {
    const std::filesystem::path config = folder / "bus.conf";
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>";
    int out[2];
    // Without a pipe no daemon is started, so the destructor has nothing to kill.
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the write end, which is where `--print-address=1` sends the
    // address; the child gets no copy of the read end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string configArgument = "--config-file=" + config.string();
    std::vector<char*> argv{const_cast<char*>(TAVELIN_DBUS_DAEMON), const_cast<char*>(configArgument.c_str()),
                            const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
    // A failed spawn sets `pid_` to -1, so the read loop is skipped and the destructor leaves the
    // process table alone.
    if (posix_spawn(&pid_, TAVELIN_DBUS_DAEMON, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    pollfd ready{out[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && ::poll(&ready, 1, 10000) == 1 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // `address` stays empty unless at least one byte arrived, and the tests assert on exactly
    // that.
    if (!line.empty()) address = line;
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // Copying is deleted because the destructor sends SIGTERM to and reaps `pid_`, which only one
  // owner may do.
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  std::optional<std::string> address;

 private:
  pid_t pid_ = -1;
};

// A settings portal on its own thread and main context, as a desktop runs
// one: Read answers the appearance's color-scheme (wrapped twice, as older
// portals do) or that the desktop keeps no such setting.
class FakePortal {
 public:
  // `has_` records whether a scheme was given, and `scheme_` falls back to 0 when none was. The
  // constructor blocks until run() reports whether it connected, registered the object and got a
  // reply to its name request. `ready` is captured by reference, which works only because run()
  // sets it before this frame can end.
  FakePortal(const std::string& address, std::optional<unsigned> scheme) : scheme_(scheme.value_or(0)), has_(scheme) {
    std::promise<bool> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, address, &ready] { run(address, ready); });
    running = started.get();
  }
  ~FakePortal() {
    if (context_ != nullptr) {
      // The quit is queued on the portal thread's own context, so the loop stops from the thread
      // that runs it. join() then waits for run() to release the connection, loop and context.
      g_main_context_invoke(
          context_, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; },
          loop_);
    }
    thread_.join();
  }
  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  // The desktop announcing a changed setting.
  void change(const char* space, const char* key, unsigned value) {
    // The stored value changes before the signal goes out, so a Read made after the signal agrees
    // with it. Other keys only emit.
    if (g_strcmp0(key, "color-scheme") == 0) scheme_ = value;
    // A null destination broadcasts the signal. Unlike Read's reply, the value here is wrapped in
    // a variant only once.
    g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/portal/desktop",
                                  "org.freedesktop.portal.Settings", "SettingChanged",
                                  g_variant_new("(ssv)", space, key, g_variant_new_uint32(value)), nullptr);
    // Flushing puts each signal on the bus before change() returns, which keeps successive changes
    // in order for the listener.
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  }

  bool running = false;

 private:
  static constexpr const char* kInterface =
      "<node><interface name='org.freedesktop.portal.Settings'>"
      "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='v' direction='out'/></method>"
      "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
      "</interface></node>";

  // Runs on the portal thread for every method call on the registered object. Only a Read of
  // `org.freedesktop.appearance`/`color-scheme` on a portal built with a scheme gets a value, and
  // every other call gets NotFound. For example, built with 1u, Read replies `(v)` holding a
  // variant that holds uint32 1.
  static void call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
                   GDBusMethodInvocation* invocation, gpointer self) {
    auto* portal = static_cast<FakePortal*>(self);
    const char* space = nullptr;
    const char* key = nullptr;
    // The `&s` format borrows the strings from `parameters`, so nothing is freed here.
    g_variant_get(parameters, "(&s&s)", &space, &key);
    if (g_strcmp0(method, "Read") == 0 && portal->has_ && g_strcmp0(space, "org.freedesktop.appearance") == 0 &&
        g_strcmp0(key, "color-scheme") == 0) {
      g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(portal->scheme_))));
      return;
    }
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                               "Requested setting not found");
  }

  // Pushing a fresh context as this thread's default makes GDBus dispatch the connection's method
  // calls here, not on the test thread. The connection authenticates as a client and registers
  // with the bus before the object is exported and the well-known name is requested.
  void run(const std::string& address, std::promise<bool>& ready) {
    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    bool up = connection_ != nullptr;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    // The vtable is static so it outlives the registration; only the method-call handler is set.
    static const GDBusInterfaceVTable vtable{&FakePortal::call, nullptr, nullptr, {}};
    up = up && g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop",
                                                 node->interfaces[0], &vtable, this, nullptr, nullptr) != 0;
    if (up) {
      GVariant* owned = g_dbus_connection_call_sync(
          connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
          5000, nullptr, nullptr);
      // Success here means only that a `(u)` reply arrived within five seconds; the reply's value
      // is not looked at.
      up = owned != nullptr;
      if (owned != nullptr) g_variant_unref(owned);
    }
    // The promise is fulfilled before the loop runs. Calls that arrive before the loop starts wait
    // queued on the context.
    ready.set_value(up);
    // When the loop is skipped or quits, resources are released, and the context is popped before
    // it is unreferenced.
    if (up) g_main_loop_run(loop_);
    g_dbus_node_info_unref(node);
    if (connection_ != nullptr) g_object_unref(connection_);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  // Atomic because change() writes it on the test thread while call() reads it on the portal
  // thread.
  std::atomic<unsigned> scheme_;
  bool has_;
  std::thread thread_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
};

class DesktopColorSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before GIO's first look: the test's schema, settings kept in memory.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ::setenv("GSETTINGS_SCHEMA_DIR", TAVELIN_TEST_SCHEMAS, 1);
    // All three XDG directories point at the test data, so entries and settings are looked up only
    // there.
    for (const char* name : {"XDG_DATA_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) ::setenv(name, TAVELIN_TEST_DATA, 1);
    // Skipping in SetUp also skips the test body, so the tests need not check for the daemon
    // themselves.
    if (!std::filesystem::exists(TAVELIN_DBUS_DAEMON)) GTEST_SKIP() << "no dbus-daemon";
  }
  tavelin::testing::TempDir folder;
  std::vector<ColorScheme> heard;
};

TEST_F(DesktopColorSchemeTest, ThePortalIsReadAndItsChangesFollowed) {
  PrivateBus bus(folder.path());
  ASSERT_TRUE(bus.address);
  FakePortal portal(*bus.address, 1u);
  ASSERT_TRUE(portal.running);

  GioDesktopColorScheme scheme({.busAddress = bus.address});
  EXPECT_EQ(scheme.source(), "the desktop's settings portal");
  // The portal was built with 1u, which the implementation reports as dark.
  EXPECT_EQ(scheme.current(), ColorScheme::dark);
  scheme.setObserver([this](ColorScheme next) { heard.push_back(next); });

  // Another setting of the namespace is not ours; signals arrive in order.
  portal.change("org.freedesktop.appearance", "accent-color", 7u);
  portal.change("org.freedesktop.appearance", "color-scheme", 2u);
  ASSERT_TRUE(spinUntil([this] { return !heard.empty(); }));
  EXPECT_THAT(heard, ElementsAre(ColorScheme::light));
  portal.change("org.freedesktop.appearance", "color-scheme", 0u);
  ASSERT_TRUE(spinUntil([this] { return heard.size() == 2; }));
  // The portal's value 0 maps to noPreference, and current() follows the signal.
  EXPECT_EQ(scheme.current(), ColorScheme::noPreference);
}

// A portal whose desktop keeps no appearance, or no bus at all: GNOME's
// interface settings, where the schema is installed.
TEST_F(DesktopColorSchemeTest, WithoutThePortalsWordGnomesSettingsAreFollowed) {
  PrivateBus bus(folder.path());
  ASSERT_TRUE(bus.address);
  // No scheme, so every Read gets NotFound and the implementation must fall back to GSettings.
  FakePortal portal(*bus.address, std::nullopt);
  ASSERT_TRUE(portal.running);

  GioDesktopColorScheme scheme({.busAddress = bus.address});
  EXPECT_EQ(scheme.source(), "GNOME's interface settings");
  EXPECT_EQ(scheme.current(), ColorScheme::dark);  // the test schema's default
  scheme.setObserver([this](ColorScheme next) { heard.push_back(next); });

  // The memory backend is shared within the process, so a write through this object reaches the
  // one the implementation opened.
  GSettings* settings = g_settings_new("org.gnome.desktop.interface");
  g_settings_set_string(settings, "color-scheme", "prefer-light");
  ASSERT_TRUE(spinUntil([this] { return !heard.empty(); }));
  EXPECT_THAT(heard, ElementsAre(ColorScheme::light));
  // Resetting restores the schema default, because the memory backend keeps values for the rest of
  // the process's tests.
  g_settings_reset(settings, "color-scheme");
  g_object_unref(settings);
}

TEST_F(DesktopColorSchemeTest, ASchemaThatIsNotInstalledIsNeverOpened) {
  // There is neither a bus nor an installed schema, so no source is found and the result is
  // noPreference. GLib aborts when g_settings_new is given an uninstalled schema, so the
  // implementation has to check for the schema before opening it.
  GioDesktopColorScheme scheme({.busAddress = std::nullopt, .interfaceSchema = "org.example.absent.interface"});
  EXPECT_EQ(scheme.source(), std::nullopt);
  EXPECT_EQ(scheme.current(), ColorScheme::noPreference);
}

// Start-up asks the desktop only when the look is first wanted, and once.
TEST(DeferredColorSchemeTest, TheDesktopIsAskedOnFirstUseAndOnce) {
  int made = 0;
  // This raw pointer stays valid only while `scheme` owns the fake that the factory returned.
  testing::FakeDesktopColorScheme* desktop = nullptr;
  DeferredColorScheme scheme([&]() -> std::unique_ptr<DesktopColorScheme> {
    ++made;
    auto fake = std::make_unique<testing::FakeDesktopColorScheme>();
    fake->scheme = ColorScheme::dark;
    desktop = fake.get();
    return fake;
  });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(scheme.current(), ColorScheme::dark);
  std::vector<ColorScheme> heard;
  scheme.setObserver([&heard](ColorScheme next) { heard.push_back(next); });
  desktop->change(ColorScheme::light);
  EXPECT_EQ(scheme.current(), ColorScheme::light);
  EXPECT_THAT(heard, ElementsAre(ColorScheme::light));
  EXPECT_EQ(made, 1);

  // A desktop that offers nothing to follow leaves the toolkit's palette.
  DeferredColorScheme none([]() -> std::unique_ptr<DesktopColorScheme> { return nullptr; });
  EXPECT_EQ(none.current(), ColorScheme::noPreference);
}

}  // namespace
}  // namespace tavelin::app
