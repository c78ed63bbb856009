#pragma once

// Installed applications of the test process's own: a temporary
// XDG_DATA_HOME and XDG_DATA_DIRS holding the desktop entries the tests use,
// mimeapps.list in XDG_CONFIG_HOME, and a PATH of our programs and the few
// system tools the tests run (nothing this machine happens to have installed
// is seen), set before GIO first reads them (GLib reads the variables once per
// process). Every test that reaches GIO asks for them first.
//
// The recording entry runs a script that writes what it was given into
// out/<its pid>.args (one argument a line), its standard streams into
// out/<pid>.streams and its parent and session into out/<pid>.process, then
// waits for out/<pid>.release (for at most half a minute), so that a test
// can see it still running. The same recording program stands in for the
// desktop's terminal program, x-terminal-emulator, and for a program named
// kitty. xdg-open is replaced on PATH by a script that
// writes its arguments into out/xdg-open.<pid>. No session bus is reachable,
// so nothing autolaunches one.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace tavelin::app::testing {

struct TestApplications {
  std::filesystem::path root;
  std::filesystem::path out;
  std::string alpha;        // id tavelin-test-alpha, StartupWMClass TavelinAlpha
  std::string beta;         // id org.example.Beta
  std::string gammaUser;    // id vendor-gamma, as applications/vendor/gamma.desktop
  std::string gammaSystem;  // the same id in the system folder
  std::string recorder;     // id tavelin-test-recorder
  std::string broken;       // id tavelin-test-broken: its program exists but cannot run
  std::string uninstalled;  // its program does not exist, so GIO does not list it
  std::string urlHandler;   // handles tavelin-test: URLs
  std::string browser;      // the default browser in mimeapps.list (XDG_CONFIG_HOME), a recorder
  std::string otherBrowser; // handles https too, first in the cache, not the default
  std::string alacritty;    // Alacritty.desktop, as Alacritty ships it here
  std::string kitty;        // tavelin-test-kitty: its program is named kitty
  std::string inTerminal;   // Terminal=true, runs the recorder
  std::filesystem::path terminalProgram;  // bin/x-terminal-emulator

  // What a recorder process wrote, once it has written it.
  std::optional<std::string> recorded(int pid, const std::string& what) const {
    std::ifstream file(out / (std::to_string(pid) + "." + what));
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void release(int pid) const { std::ofstream(out / (std::to_string(pid) + ".release")); }
};

namespace detail {

inline void writeFile(const std::filesystem::path& path, const std::string& text, bool executable = false) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
  if (executable) ::chmod(path.c_str(), 0755);
}

inline std::string entry(const std::string& name, const std::string& exec, const std::string& extra = "") {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

// The system's programs the tests and their scripts run.
inline constexpr const char* kSystemTools[] = {
    "sh", "cat", "cut", "mv", "readlink", "sleep",                                   // the scripts
    "Xvfb", "openbox", "xterm", "dbus-daemon",                                      // what they start
    "xprop", "xrandr", "xdotool", "xwininfo", "xdpyinfo", "xmodmap",                 // what they ask
};

// The first `name` inside the folders of a search path (`fallback` when the
// variable is unset or empty).
inline std::optional<std::filesystem::path> firstOnSearchPath(const char* list, const char* fallback,
                                                              const std::string& name) {
  std::string_view rest = list != nullptr && *list != '\0' ? list : fallback;
  while (!rest.empty()) {
    const auto end = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, end)) / name;
    std::error_code error;
    if (!rest.substr(0, end).empty() && std::filesystem::exists(candidate, error)) return candidate;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::nullopt;
}

inline TestApplications makeTestApplications() {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "tavelin-apps-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  TestApplications apps;
  apps.root = pattern;
  apps.out = apps.root / "out";
  fs::create_directories(apps.out);
  const fs::path user = apps.root / "data" / "applications";
  const fs::path system = apps.root / "system" / "applications";
  const fs::path bin = apps.root / "bin";
  const std::string out = apps.out.string();

  const std::string recordScript =
      "#!/bin/sh\n"
      "out='" +
      out +
      "'\n"
      "printf '%s\\n' \"$@\" > \"$out/$$.tmp\"\n"
      "echo \"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\" > "
      "\"$out/$$.streams\"\n"
      "cut -d' ' -f4,6 /proc/$$/stat > \"$out/$$.process\"\n"
      "mv \"$out/$$.tmp\" \"$out/$$.args\"\n"
      "i=0\n"
      "while [ ! -e \"$out/$$.release\" ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done\n";
  writeFile(bin / "record", recordScript, true);
  apps.terminalProgram = bin / "x-terminal-emulator";
  writeFile(apps.terminalProgram, recordScript, true);
  writeFile(bin / "kitty", recordScript, true);
  writeFile(bin / "xdg-open",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + "/xdg-open.tmp.'$$\nmv '" + out + "/xdg-open.tmp.'$$ '" +
                out + "/xdg-open.'$$\n",
            true);

  apps.alpha = (user / "tavelin-test-alpha.desktop").string();
  writeFile(apps.alpha, entry("Alpha Test", "xterm", "StartupWMClass=TavelinAlpha\n"));
  apps.beta = (user / "org.example.Beta.desktop").string();
  writeFile(apps.beta, entry("Beta", "xterm"));
  apps.gammaUser = (user / "vendor" / "gamma.desktop").string();
  writeFile(apps.gammaUser, entry("Gamma", "xterm"));
  apps.gammaSystem = (system / "vendor-gamma.desktop").string();
  writeFile(apps.gammaSystem, entry("Gamma (system)", "xterm"));
  apps.recorder = (user / "tavelin-test-recorder.desktop").string();
  writeFile(apps.recorder, entry("Recorder", (bin / "record").string() + " --fixed %U \"two words\" 100%% -x%f"));
  apps.broken = (user / "tavelin-test-broken.desktop").string();
  writeFile(bin / "broken-program", "#!/nonexistent/tavelin-interpreter\n", true);
  writeFile(apps.broken, entry("Broken", (bin / "broken-program").string() + " --flag"));
  apps.uninstalled = (user / "tavelin-test-uninstalled.desktop").string();
  writeFile(apps.uninstalled, entry("Uninstalled", "/nonexistent/tavelin-missing-program"));
  apps.urlHandler = (user / "tavelin-test-url.desktop").string();
  writeFile(apps.urlHandler, entry("URL Handler", (bin / "record").string() + " %u",
                                   "MimeType=x-scheme-handler/tavelin-test;\nNoDisplay=true\n"));
  const std::string record = (bin / "record").string();
  const std::string https = "MimeType=x-scheme-handler/http;x-scheme-handler/https;\nCategories=Network;WebBrowser;\n";
  apps.browser = (user / "tavelin-test-browser.desktop").string();
  writeFile(apps.browser, entry("Test Browser", record + " --browser %u", https));
  apps.otherBrowser = (user / "tavelin-test-abrowser.desktop").string();
  writeFile(apps.otherBrowser, entry("Another Browser", record + " %u", https));
  apps.alacritty = (user / "Alacritty.desktop").string();
  writeFile(apps.alacritty, entry("Alacritty", record, "Categories=System;TerminalEmulator;\n"));
  apps.kitty = (user / "tavelin-test-kitty.desktop").string();
  writeFile(apps.kitty, entry("kitty", "kitty", "Categories=System;TerminalEmulator;\n"));
  apps.inTerminal = (user / "tavelin-test-in-terminal.desktop").string();
  writeFile(apps.inTerminal, entry("In Terminal", record + " --in-terminal %F", "Terminal=true\n"));
  // What update-desktop-database would write: GIO finds handlers through it.
  writeFile(user / "mimeinfo.cache",
            "[MIME Cache]\nx-scheme-handler/tavelin-test=tavelin-test-url.desktop;\n"
            "x-scheme-handler/https=tavelin-test-abrowser.desktop;tavelin-test-browser.desktop;\n"
            "x-scheme-handler/http=tavelin-test-abrowser.desktop;tavelin-test-browser.desktop;\n");
  writeFile(apps.root / "config" / "mimeapps.list",
            "[Default Applications]\nx-scheme-handler/https=tavelin-test-browser.desktop\n"
            "x-scheme-handler/http=tavelin-test-browser.desktop\n");

  // Only our own folders: entries, handlers and terminals installed on this
  // machine must not change what the tests find. Openbox still needs a theme,
  // so the system's themes are lent to it through our folder.
  const fs::path systemData = apps.root / "system";
  if (auto themes = firstOnSearchPath(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share", "themes")) {
    fs::create_directory_symlink(*themes, systemData / "themes");
  }
  ::setenv("XDG_DATA_HOME", (apps.root / "data").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", systemData.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (apps.root / "config").c_str(), 1);
  fs::create_directories(apps.root / "config-dirs");
  ::setenv("XDG_CONFIG_DIRS", (apps.root / "config-dirs").c_str(), 1);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (apps.root / "no-bus").string()).c_str(), 1);
  // PATH holds our programs and, beside them, only the system's tools the
  // tests run, so a terminal installed here is not found by its name.
  const fs::path tools = apps.root / "tools";
  fs::create_directories(tools);
  const char* path = std::getenv("PATH");
  for (const char* tool : kSystemTools) {
    if (auto found = firstOnSearchPath(path, "/usr/bin:/bin", tool)) fs::create_symlink(*found, tools / tool);
  }
  ::setenv("PATH", (bin.string() + ":" + tools.string()).c_str(), 1);
  return apps;
}

struct TestApplicationsHolder {
  TestApplications apps = makeTestApplications();
  ~TestApplicationsHolder() {
    std::error_code ignored;
    std::filesystem::remove_all(apps.root, ignored);
  }
};

}  // namespace detail

inline const TestApplications& testApplications() {
  static const detail::TestApplicationsHolder holder;
  return holder.apps;
}

}  // namespace tavelin::app::testing
