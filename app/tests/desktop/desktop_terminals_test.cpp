// The terminals of a Linux desktop and the reveal of a file, against real
// desktop entries in folders of this process's own: XDG_DATA_DIRS, PATH and
// the session bus are the test's, set before GIO first reads them (it reads
// them once per process), so nothing the machine has installed is seen.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <tavelin/store.hpp>

#include "controllers/terminal/Terminal.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/x11/X11Workspace.hpp"
#include "temp_dir.hpp"
#include "x11/XvfbSession.hpp"

namespace tavelin::app::testing {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text, bool executable = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
  if (executable) ::chmod(path.c_str(), 0755);
}

std::string entry(const std::string& name, const std::string& exec, const std::string& extra) {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

const std::string kTerminal = "Categories=System;TerminalEmulator;\n";

class DesktopTerminalsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new tavelin::testing::TempDir;
    const fs::path root = root_->path();
    const fs::path apps = root / "system" / "applications";
    const fs::path bin = root / "bin";
    const fs::path out = root / "out";
    fs::create_directories(out);
    // The programs the entries run; a recorder writes what it was given.
    const std::string record = "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" > '" + out.string() + "/opened.tmp'\nmv '" +
                               out.string() + "/opened.tmp' '" + out.string() + "/opened'\n";
    for (const char* program : {"xterm", "lxterminal", "kitty", "gnome-terminal", "hidden-term", "editor"}) {
      writeFile(bin / program, "#!/bin/sh\nexit 0\n", true);
    }
    writeFile(bin / "record", record, true);
    fs::create_symlink(bin / "lxterminal", bin / "x-terminal-emulator");

    writeFile(apps / "debian-xterm.desktop", entry("XTerm", "xterm", kTerminal));
    writeFile(apps / "lxterminal.desktop", entry("LXTerminal", "lxterminal", kTerminal));
    writeFile(apps / "kitty.desktop", entry("kitty", "kitty", kTerminal));
    writeFile(apps / "org.gnome.Terminal.desktop", entry("Terminal", "gnome-terminal", kTerminal));
    writeFile(apps / "hidden.desktop", entry("Hidden", "hidden-term", kTerminal + "NoDisplay=true\n"));
    writeFile(apps / "editor.desktop", entry("Editor", "editor", "Categories=Utility;TextEditor;\n"));
    writeFile(apps / "folders.desktop",
              entry("Folders", (bin / "record").string() + " %U", "MimeType=inode/directory;\nNoDisplay=true\n"));
    writeFile(apps / "mimeinfo.cache", "[MIME Cache]\ninode/directory=folders.desktop;\n");
    writeFile(root / "config" / "mimeapps.list", "[Default Applications]\ninode/directory=folders.desktop\n");

    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
    // No bus answers here, and none is started on demand.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
    // The X server starts through the machine's PATH; from then on only the
    // test's programs are found (no xdg-open among them).
    display_ = new XvfbSession(XvfbSession::Options{.width = 640, .height = 480, .windowManager = false});
    ::setenv("PATH", bin.c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete display_;
    delete root_;
  }

  void SetUp() override {
    ASSERT_TRUE(display_->ok()) << display_->reason();
    connection_ = xcb_connect(display_->display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection_));
    workspace = std::make_unique<X11Workspace>(connection_, queue);
  }
  void TearDown() override {
    workspace.reset();
    if (connection_ != nullptr) xcb_disconnect(connection_);
  }

  static fs::path root() { return root_->path(); }

  // Runs background work at once, on the test's thread.
  ManualClock queue;
  std::unique_ptr<X11Workspace> workspace;

 private:
  static inline tavelin::testing::TempDir* root_ = nullptr;
  static inline XvfbSession* display_ = nullptr;
  xcb_connection_t* connection_ = nullptr;
};

// The list: the fallback under the name of the terminal x-terminal-emulator
// leads to, the catalogue's kitty, then the other terminal entries by name.
// The hidden entry, the editor, and the terminals of another system whose
// entries are not here are not listed.
TEST_F(DesktopTerminalsTest, TheTerminalsOfThisDesktopAreListedByTheirNames) {
  tavelin::testing::TempDir home;
  auto store = Store::open(home / "config.json");
  ASSERT_TRUE(store) << store.error().message;
  struct Seen {
    std::string id, name;
    bool recognised;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> listed;
  for (const Terminal& terminal : Terminal::list(*store, *workspace)) {
    listed.push_back({terminal.bundleId, terminal.name, terminal.recognised});
  }
  const std::vector<Seen> expected{
      {"com.apple.Terminal", "LXTerminal", true},
      {"net.kovidgoyal.kitty", "kitty", true},
      {"org.gnome.Terminal", "Terminal", true},
      {"debian-xterm", "XTerm", true},
  };
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(workspace->applicationProgram(*workspace->urlForApplication("com.apple.Terminal")),
            fs::canonical(root() / "bin" / "lxterminal").string());
}

std::optional<std::string> revealed(X11Workspace& workspace, const std::vector<std::string>& paths) {
  std::mutex lock;
  std::optional<std::optional<std::string>> answer;
  workspace.revealInFileManager(paths, [&](std::optional<std::string> failure) {
    std::lock_guard guard(lock);
    answer = std::move(failure);
  });
  EXPECT_TRUE(XvfbSession::waitUntil([&] {
    std::lock_guard guard(lock);
    return answer.has_value();
  }));
  std::lock_guard guard(lock);
  return answer.value_or("<no answer>");
}

// With no file manager on the bus, the folder opens with the desktop's
// application for folders, through GIO; a folder that cannot open is said.
TEST_F(DesktopTerminalsTest, ARevealWithoutAFileManagerOpensTheFolderOrSaysWhyNot) {
  const fs::path folder = root() / "files";
  fs::create_directories(folder);
  EXPECT_EQ(revealed(*workspace, {(folder / "config.json").string()}), std::nullopt);
  ASSERT_TRUE(XvfbSession::waitUntil([&] { return fs::exists(root() / "out" / "opened"); }));
  std::stringstream opened;
  opened << std::ifstream(root() / "out" / "opened").rdbuf();
  EXPECT_EQ(opened.str(), folder.string() + "\n");

  const auto failure = revealed(*workspace, {(root() / "gone" / "tavelin.log").string()});
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->starts_with("Could not show tavelin.log in its folder: ")) << *failure;
  EXPECT_TRUE(failure->ends_with(".")) << *failure;
}

}  // namespace
}  // namespace tavelin::app::testing
