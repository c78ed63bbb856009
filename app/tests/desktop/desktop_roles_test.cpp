// The defaults' applications and the catalogue's terminals against real
// desktop entries, a real mimeapps.list and a real X desktop.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <tavelin/store.hpp>

#include "desktop/TestApplications.hpp"
#include "controllers/terminal/Terminal.hpp"
#include "desktop/X11DesktopTest.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/gio/GioRoleDesktop.hpp"
#include "platform/linux/x11/X11Workspace.hpp"
#include "temp_dir.hpp"

namespace tavelin::app::testing {
namespace {

std::optional<std::string> resolvedUrl(std::string_view bundleId) {
  const auto resolved = resolveApplication(bundleId, GioRoleDesktop{});
  if (!resolved) return std::nullopt;
  return resolved->url;
}

TEST(DesktopRoles, ResolveThroughMimeappsEntryIdsAndPrograms) {
  const TestApplications& apps = testApplications();
  // Another browser comes first in the cache: only mimeapps.list names ours.
  EXPECT_EQ(resolvedUrl("com.apple.Safari"), apps.browser);
  EXPECT_EQ(resolvedUrl("org.alacritty"), apps.alacritty);
  EXPECT_EQ(resolvedUrl("net.kovidgoyal.kitty"), apps.kitty);
  EXPECT_EQ(resolvedUrl("com.apple.Terminal"), apps.terminalProgram.string());
  EXPECT_EQ(resolvedUrl("com.raphaelamorim.rio"), std::nullopt);
}

// Debian's x-terminal-emulator may lead to a wrapper script beside the
// terminal; the terminal's entry still names it, and nothing else does.
TEST(DesktopRoles, AWrapperBesideAProgramIsThatProgram) {
  struct Case {
    const char* executable;
    const char* wanted;
    bool same;
  };
  for (const Case& c : std::vector<Case>{
           {"/usr/bin/xfce4-terminal", "/usr/bin/xfce4-terminal", true},
           {"/usr/bin/xfce4-terminal", "/usr/bin/xfce4-terminal.wrapper", true},
           {"/usr/bin/gnome-terminal", "/usr/bin/gnome-terminal.wrapper", true},
           {"/opt/bin/xfce4-terminal", "/usr/bin/xfce4-terminal.wrapper", false},  // another folder
           {"/usr/bin/xfce4-terminal.wrapper", "/usr/bin/xfce4-terminal", false},  // only the wrapper leads on
           {"/usr/bin/xterm", "/usr/bin/.wrapper", false},
           {"/usr/bin/lxterm", "/usr/bin/xterm", false},
       }) {
    EXPECT_EQ(GioRoleDesktop::runsSameProgram(c.executable, c.wanted), c.same) << c.executable << " ~ " << c.wanted;
  }
}

class DesktopRolesWorkspaceTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    X11DesktopTest::SetUp();
    if (HasFatalFailure()) return;
    workspace = std::make_unique<X11Workspace>(client->connection(), queue);
  }

  // Opens `url` and gives the process it started, once it has recorded its
  // arguments.
  RunningApplicationRef open(const std::string& url, const OpenConfiguration& configuration = {}) {
    std::optional<OpenResult> result;
    workspace->openApplication(url, configuration, [&](OpenResult r) { result = std::move(r); });
    EXPECT_TRUE(result && result->application) << (result && result->error ? *result->error : url);
    if (!result || !result->application) return nullptr;
    const int pid = result->application->processIdentifier();
    EXPECT_TRUE(XvfbSession::waitUntil([&] { return apps->recorded(pid, "args").has_value(); }));
    return result->application;
  }

  // Runs background work at once, on the test's thread.
  ManualClock queue;
  std::unique_ptr<X11Workspace> workspace;
};

// Opened by its macOS id, the browser runs; asked again, the same running
// copy comes forward, and it is the running copy of that id.
TEST_F(DesktopRolesWorkspaceTest, TheBrowserRoleOpensAndIsFoundRunningUnderTheId) {
  const auto url = workspace->urlForApplication("com.apple.safari");
  ASSERT_EQ(url, apps->browser);
  const RunningApplicationRef browser = open(*url);
  ASSERT_TRUE(browser);
  EXPECT_EQ(apps->recorded(browser->processIdentifier(), "args"), "--browser\n");
  EXPECT_EQ(workspace->runningApplications("com.apple.Safari"), (std::vector<RunningApplicationRef>{browser}));

  std::optional<OpenResult> again;
  workspace->openApplication(*url, {}, [&](OpenResult r) { again = std::move(r); });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->application, browser);
  apps->release(browser->processIdentifier());
}

// The settings list the catalogue's terminals installed here under their
// Linux entries, and the fallback at this desktop's terminal program, named
// after that program (no entry runs it).
TEST_F(DesktopRolesWorkspaceTest, TheTerminalListShowsWhatIsInstalledHere) {
  tavelin::testing::TempDir home;
  auto store = Store::open(home / "config.json");
  ASSERT_TRUE(store) << store.error().message;
  std::vector<std::pair<std::string, std::optional<std::string>>> listed;
  for (const Terminal& terminal : Terminal::list(*store, *workspace)) listed.emplace_back(terminal.name, terminal.url);
  const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
      {"x-terminal-emulator", apps->terminalProgram.string()},
      {"Alacritty", apps->alacritty},
      {"kitty", apps->kitty},
  };
  EXPECT_EQ(listed, expected);
}

// The fallback terminal is the desktop's terminal program, started with the
// command; an entry that wants a terminal runs inside that program.
TEST_F(DesktopRolesWorkspaceTest, TerminalProgramsTakeTheirCommandAfterDashE) {
  const auto url = workspace->urlForApplication("com.apple.Terminal");
  ASSERT_EQ(url, apps->terminalProgram.string());
  const RunningApplicationRef terminal =
      open(*url, {.arguments = {"-e", "/bin/sh", "-lc", "ls -la"}, .createsNewInstance = true});
  ASSERT_TRUE(terminal);
  EXPECT_EQ(apps->recorded(terminal->processIdentifier(), "args"), "-e\n/bin/sh\n-lc\nls -la\n");
  apps->release(terminal->processIdentifier());

  const RunningApplicationRef editor = open(apps->inTerminal);
  ASSERT_TRUE(editor);
  EXPECT_EQ(apps->recorded(editor->processIdentifier(), "args"),
            "-e\n" + (apps->root / "bin" / "record").string() + "\n--in-terminal\n");
  apps->release(editor->processIdentifier());
}

}  // namespace
}  // namespace tavelin::app::testing
