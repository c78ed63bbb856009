/*
 * Runs DesktopEntries against real GIO: it parses Exec lines and matches windows to entries, looks
 * up the installed test applications, and opens URLs. Launches are checked through a recorder
 * program, which writes its arguments, streams and process ids and then waits to be released.
 * Revealing files is checked against a fake org.freedesktop.FileManager1, served on its own thread
 * over a private dbus-daemon whose socket is at a fixed path in a folder. That server records each
 * ShowItems URI under a mutex and publishes its loop once it owns the name, so the destructor can
 * wait for that loop before quitting it.
 */
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/TestApplications.hpp"
#include "platform/linux/gio/DesktopEntries.hpp"
#include "x11/XvfbSession.hpp"

namespace tavelin::app::testing {
namespace {

namespace fs = std::filesystem;

// posix_spawnp passes this environment on, so the daemon inherits the test's variables.
extern "C" char** environ;

// A file manager on a private session bus: a dbus-daemon of its own, and
// org.freedesktop.FileManager1 served from a thread with its own main loop,
// recording what it was asked to show.
class FakeFileManager {
 public:
  // The daemon is found through PATH, and its stdout and stderr go to /dev/null. The server thread
  // starts only once the socket file exists. The final wait's result is ignored because the test
  // asserts ready() itself.
  explicit FakeFileManager(const fs::path& folder) : address_("unix:path=" + (folder / "bus").string()) {
    fs::create_directories(folder);
    const std::string listen = "--address=" + address_;
    std::vector<char*> argv{const_cast<char*>("dbus-daemon"),  const_cast<char*>("--session"),
                            const_cast<char*>("--nofork"),     const_cast<char*>("--nopidfile"),
                            const_cast<char*>(listen.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0) daemon_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // If the daemon failed or its socket never appeared, no thread starts, so ready() stays false
    // and the destructor only reaps the daemon.
    if (daemon_ <= 0 || !XvfbSession::waitUntil([&] { return fs::exists(folder / "bus"); })) return;
    server_ = std::thread([this] { serve(); });
    XvfbSession::waitUntil([&] { return ready(); });
  }

  ~FakeFileManager() {
    if (server_.joinable()) {
      // serve() publishes either `loop_` or `failed_` after its name request. Waiting for one of
      // them ensures the quit is not sent before there is a loop to quit.
      XvfbSession::waitUntil([&] {
        std::lock_guard lock(mutex_);
        return loop_ != nullptr || failed_;
      });
      {
        std::lock_guard lock(mutex_);
        // The quit comes from this thread, which GLib's main loop allows; the lock keeps `loop_`
        // from being read while serve() writes it.
        if (loop_ != nullptr) g_main_loop_quit(loop_);
      }
      server_.join();
    }
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
  }

  const std::string& address() const { return address_; }
  bool ready() {
    std::lock_guard lock(mutex_);
    return owned_;
  }
  // Returns a copy under the lock, since call() appends to the list on the server thread.
  std::vector<std::string> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  // For ShowItems, `^as` makes a newly allocated string array (freed with g_strfreev) and `&s`
  // borrows the startup id. Every URI is recorded in order, and each call is answered with an
  // empty reply.
  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto& manager = *static_cast<FakeFileManager*>(self);
    if (std::string(method) == "ShowItems") {
      gchar** uris = nullptr;
      const gchar* startup = nullptr;
      g_variant_get(parameters, "(^as&s)", &uris, &startup);
      std::lock_guard lock(manager.mutex_);
      for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) manager.shown_.push_back(*uri);
      g_strfreev(uris);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  void serve() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address_.c_str(), flags, nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
        "<arg type='as' name='uris' direction='in'/><arg type='s' name='startupId' direction='in'/>"
        "</method></interface></node>",
        nullptr);
    // A stack vtable works here because the loop, and with it every dispatch, runs inside this
    // function.
    const GDBusInterfaceVTable table{call, nullptr, nullptr, {}};
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    bool owned = false;
    if (bus != nullptr && node != nullptr &&
        g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0], &table, this,
                                          nullptr, nullptr) != 0) {
      GVariant* reply =
          g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), nullptr,
                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      owned = reply != nullptr;
      if (reply != nullptr) g_variant_unref(reply);
    }
    {
      std::lock_guard lock(mutex_);
      owned_ = owned;
      // `failed_` is the opposite of `owned`, so the destructor stops waiting even when serve()
      // could not get the name.
      failed_ = !owned;
      if (owned) loop_ = loop;
    }
    if (owned) g_main_loop_run(loop);
    g_main_loop_unref(loop);
    if (node != nullptr) g_dbus_node_info_unref(node);
    if (bus != nullptr) {
      // The connection is closed before it is unreferenced, so the daemon sees it go before
      // SIGTERM.
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::string address_;
  pid_t daemon_ = -1;
  std::thread server_;
  std::mutex mutex_;
  GMainLoop* loop_ = nullptr;  // guarded by mutex_
  bool owned_ = false;         // guarded by mutex_
  bool failed_ = false;        // guarded by mutex_
  // Also guarded by `mutex_`; call() and shown() both lock before touching it.
  std::vector<std::string> shown_;
};

class DesktopEntriesTest : public ::testing::Test {
 protected:
  const TestApplications& apps = testApplications();
  DesktopEntries entries;
};

// --- the pure parts ----------------------------------------------------------

TEST(DesktopEntriesCommandLine, FieldCodesGoAndArgumentsFollow) {
  struct Case {
    std::string exec;
    std::vector<std::string> argv;
  };
  // Expected results: `%U` is dropped and the arguments follow at the end; `%f` inside a word
  // leaves `--file=`; `%%` becomes `%`; `%i`, `%c` and `%k` vanish. Quoted words keep their spaces
  // and escaped quotes.
  const std::vector<Case> cases = {
      {"prog %U", {"prog", "extra"}},
      {"prog --file=%f -n", {"prog", "--file=", "-n", "extra"}},
      {"prog 100%% %i %c %k", {"prog", "100%", "extra"}},
      {"\"/opt/my app/bin\" --title \"a \\\"quoted\\\" word\"",
       {"/opt/my app/bin", "--title", "a \"quoted\" word", "extra"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandLine(c.exec, {"extra"}), c.argv) << c.exec;
  }
  // An unterminated quote, a lone field code and an empty line are all refused, each with a
  // message that ends in a full stop.
  for (const std::string bad : {"prog \"unterminated", "%U", ""}) {
    const auto refused = commandLine(bad, {});
    ASSERT_FALSE(refused) << bad;
    EXPECT_TRUE(refused.error().ends_with(".")) << refused.error();
  }
}

TEST(DesktopEntriesMatching, ByStartupClassThenApplicationIdThenClassAsId) {
  const std::vector<DesktopEntry> entries = {
      {"org.example.Editor", "/e", "Editor", std::nullopt},
      {"vendor-term", "/t", "Term", "VendorTerm"},
      {"vendorterm", "/v", "Impostor", std::nullopt},
  };
  struct Case {
    WindowIdentity window;
    std::optional<std::string> id;
  };
  // A matching StartupWMClass wins even when another entry's id equals the instance name, and
  // comparisons ignore case. The GTK application id comes next, then the instance taken as an id.
  // A default window matches nothing.
  const std::vector<Case> cases = {
      {{"vendorterm", "VendorTerm", std::nullopt}, "vendor-term"},               // the StartupWMClass beats an id match
      {{"term", "VENDORTERM", std::nullopt}, "vendor-term"},                     // any case
      {{"x", "Y", "ORG.EXAMPLE.EDITOR"}, "org.example.Editor"},                  // the GTK application id
      {{"org.example.editor", "Whatever", std::nullopt}, "org.example.Editor"},  // the instance as an id
      {{"nothing", "Nobody", std::nullopt}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = matchWindow(entries, c.window);
    EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << c.window.className.value_or("-");
  }
}

// --- through GIO --------------------------------------------------------------

TEST_F(DesktopEntriesTest, FindsEntriesByIdIgnoringCase) {
  // Ids match regardless of case. The file in the `vendor` subfolder is found as `vendor-gamma`,
  // and the user copy is preferred over the system one; the slash form is not an id.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"tavelin-test-alpha", apps.alpha},
      {"TAVELIN-Test-Alpha", apps.alpha},
      {"org.example.beta", apps.beta},
      {"Vendor-Gamma", apps.gammaUser},  // applications/vendor/gamma.desktop, ahead of the system copy
      {"vendor/gamma", std::nullopt},
      {"tavelin-test-uninstalled", std::nullopt},  // GIO hides an entry whose program is missing
      {"tavelin-test-nowhere", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [id, path] : cases) {
    const auto found = entries.find(id);
    EXPECT_EQ(found ? std::optional(found->path) : std::nullopt, path) << id;
  }
  const auto alpha = entries.find("tavelin-test-alpha");
  ASSERT_TRUE(alpha);
  EXPECT_EQ(*alpha, (DesktopEntry{"tavelin-test-alpha", apps.alpha, "Alpha Test", "TavelinAlpha"}));
  EXPECT_EQ(entries.entryAt(apps.gammaUser)->id, "vendor-gamma");
  // Both copies are listed, user copy first.
  EXPECT_EQ(entries.installedCopies("VENDOR-gamma"), (std::vector<std::string>{apps.gammaUser, apps.gammaSystem}));
  // Both copies start xterm from PATH: one installation, at xterm's real path.
  const std::unique_ptr<char, decltype(&g_free)> xterm{g_find_program_in_path("xterm"), g_free};
  ASSERT_TRUE(xterm);
  // Both gamma copies resolve to the same canonical xterm, so installedPrograms lists one path.
  EXPECT_EQ(entries.installedPrograms("vendor-gamma"), (std::vector<std::string>{fs::canonical(xterm.get()).string()}));
  EXPECT_EQ(entries.installedPrograms("tavelin-test-recorder"),
            (std::vector<std::string>{fs::canonical(apps.root / "bin" / "record").string()}));
  EXPECT_TRUE(entries.installedPrograms("tavelin-test-uninstalled").empty());
}

TEST_F(DesktopEntriesTest, ApplicationBundlesAreAppFoldersOrEntryFiles) {
  const fs::path root = apps.root / "bundles";
  for (const char* folder : {"Editor.app", "Shouting.APP", "Folder", "entry.desktop"})
    fs::create_directories(root / folder);
  std::ofstream(root / "plain.app") << "not a folder";
  // A bundle is either a folder ending in `.app` (any case, trailing slash allowed) or an existing
  // `.desktop` file. Plain files named `.app`, missing paths and folders without the suffix do not
  // count.
  const std::vector<std::pair<std::string, bool>> cases = {
      {(root / "Editor.app").string(), true},
      {(root / "Shouting.APP").string(), true},
      {(root / "Editor.app").string() + "/", true},
      {(root / "Folder").string(), false},
      {(root / "plain.app").string(), false},
      {(root / "Missing.app").string(), false},
      {apps.alpha, true},
      {(root / "missing.desktop").string(), false},
      {(root / "entry.desktop").string(), false},  // a folder, not an entry
  };
  for (const auto& [path, isBundle] : cases) EXPECT_EQ(DesktopEntries::isApplicationBundle(path), isBundle) << path;

  EXPECT_EQ(DesktopEntries::displayName(apps.alpha), "Alpha Test");
  EXPECT_EQ(DesktopEntries::displayName((root / "Editor.app").string()), "Editor");
  // Without a readable entry, displayName falls back to the file name minus its extension.
  EXPECT_EQ(DesktopEntries::displayName("/nowhere/Gone.desktop"), "Gone");
}

TEST_F(DesktopEntriesTest, LaunchesDetachedWithFieldCodesRemovedAndArgumentsAfter) {
  // A descriptor that a careless launcher would hand down: the child must not
  // keep its end of our pipe open.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // The pipe is open in this process during the launch. Closing the write end right after means
  // POLLHUP on the read end shows that no child kept a copy.
  const auto pid = entries.launch(apps.recorder, {"extra one", "--flag"});
  ::close(pipeFds[1]);
  ASSERT_TRUE(pid) << pid.error();

  // The launch returned while the program still runs: it waits to be released.
  ASSERT_TRUE(XvfbSession::waitUntil([&] { return apps.recorded(*pid, "args").has_value(); }));
  // Signal 0 only checks that the recorder is still alive, still waiting to be released.
  EXPECT_EQ(::kill(*pid, 0), 0);
  pollfd ours{pipeFds[0], POLLIN, 0};
  EXPECT_EQ(::poll(&ours, 1, 0), 1);
  EXPECT_TRUE(ours.revents & POLLHUP) << "the child holds our pipe open";
  ::close(pipeFds[0]);

  // The entry's own fixed arguments come first, including a word with a space and an unescaped
  // `100%`, and the launch arguments follow.
  EXPECT_EQ(apps.recorded(*pid, "args"), "--fixed\ntwo words\n100%\n-x\nextra one\n--flag\n");
  EXPECT_EQ(apps.recorded(*pid, "streams"), "/dev/null /dev/null /dev/null\n");
  const std::string process = apps.recorded(*pid, "process").value_or("");
  // The record starts with the parent pid and then the session id. A parent other than this test,
  // and a session led by the child itself, show it was detached.
  const int parent = std::stoi(process);
  const int sessionId = std::stoi(process.substr(process.find(' ')));
  EXPECT_NE(parent, ::getpid()) << "not our child to reap";
  EXPECT_EQ(sessionId, *pid) << "a session of its own";
  apps.release(*pid);
}

// An entry that runs in a terminal goes to the desktop's terminal in the way
// that terminal takes a command; the recorder stands in for each terminal.
TEST_F(DesktopEntriesTest, AnEntryInATerminalIsHandedOverAsThatTerminalTakesACommand) {
  const std::string record = (apps.root / "bin" / "record").string();
  const std::string command = record + "\n--in-terminal\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xterm", "-e\n" + command},
      {"x-terminal-emulator", "-e\n" + command},
      {"gnome-terminal", "--\n" + command},
      {"xfce4-terminal", "-x\n" + command},
      {"xdg-terminal-exec", command},
      {"kitty", command},
      {"tilix", "-e\n" + record + " --in-terminal\n"},
      {"wezterm", "start\n--\n" + command},
  };
  for (const auto& [program, arguments] : cases) {
    // The recorder runs in place of the terminal, and the path's file name picks which command
    // convention is used. tilix, for example, gets `-e` followed by the command joined into one
    // string.
    const auto pid = entries.launch(apps.inTerminal, {}, DesktopEntries::TerminalProgram{record, "/usr/bin/" + program});
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(XvfbSession::waitUntil([&] { return apps.recorded(*pid, "args").has_value(); }));
    EXPECT_EQ(apps.recorded(*pid, "args"), arguments) << program;
    apps.release(*pid);
  }
  // Without a terminal, a terminal entry is refused with a message naming the entry.
  const auto nowhere = entries.launch(apps.inTerminal, {});
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error(), "In Terminal runs in a terminal, and there is no terminal here.");
}

TEST_F(DesktopEntriesTest, ALaunchThatCannotRunSaysWhy) {
  const auto refused = entries.launch(apps.broken, {});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("broken-program"), std::string::npos) << refused.error();
  EXPECT_TRUE(refused.error().ends_with(".")) << refused.error();

  const auto unreadable = entries.launch((apps.root / "nothing.desktop").string(), {});
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error(),
            (apps.root / "nothing.desktop").string() + " is not an application entry that can be started.");
}

TEST_F(DesktopEntriesTest, OpensURLsWithTheirHandlerAndRefusesOtherSystemsSettings) {
  ASSERT_TRUE(DesktopEntries::openURL("tavelin-test:hello"));
  // The handler is the recorder: find the run that was handed the URL.
  std::optional<int> handler;
  ASSERT_TRUE(XvfbSession::waitUntil([&] {
    // The recorder names each output file after its pid, so the run that received the URL is found
    // by its `.args` content.
    for (const auto& file : fs::directory_iterator(apps.out)) {
      if (file.path().extension() != ".args") continue;
      const int pid = std::stoi(file.path().stem().string());
      if (apps.recorded(pid, "args") == "tavelin-test:hello\n") handler = pid;
    }
    return handler.has_value();
  }));
  apps.release(*handler);

  const auto refused =
      DesktopEntries::openURL("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().ends_with(".")) << refused.error();
}

TEST_F(DesktopEntriesTest, RevealAsksTheFileManagerOnTheSessionBus) {
  FakeFileManager manager(apps.root / "bus");
  ASSERT_TRUE(manager.ready()) << "no private session bus";
  // The session bus address is swapped only around the reveal call and then restored, so other
  // tests keep the real bus.
  const std::string before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", manager.address().c_str(), 1);
  const auto shown = DesktopEntries::revealInFileManager({(apps.root / "with space.txt").string(), apps.alpha});
  ::setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
  ASSERT_TRUE(shown) << shown.error();
  EXPECT_EQ(manager.shown(),
            (std::vector<std::string>{"file://" + (apps.root / "with%20space.txt").string(), "file://" + apps.alpha}));
}


}  // namespace
}  // namespace tavelin::app::testing
