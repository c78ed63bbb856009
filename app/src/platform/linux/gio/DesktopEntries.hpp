#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin::app {

// An installed application, as an XDG desktop entry describes it.
struct DesktopEntry {
  // The file name less ".desktop", with the folders below applications/
  // joined by "-": "vendor-x" for applications/vendor/x.desktop. This is the
  // application's bundle id.
  std::string id;
  std::string path;  // the entry file, the application's "URL"
  std::string name;  // Name, localized
  std::optional<std::string> startupWMClass;
  bool operator==(const DesktopEntry&) const = default;
};

// What a window says about the application it belongs to.
struct WindowIdentity {
  std::optional<std::string> instance;   // WM_CLASS, first part
  std::optional<std::string> className;  // WM_CLASS, second part
  std::optional<std::string> gtkApplicationId;
};

// Applications through GIO's index of desktop entries. GIO reads
// XDG_DATA_HOME and XDG_DATA_DIRS once, on first use, and follows changes to
// the folders from then on. Holds no state of its own.
class DesktopEntries {
 public:
  std::vector<DesktopEntry> all() const;
  // By id, ignoring ASCII case; an entry spelled exactly so wins.
  std::optional<DesktopEntry> find(std::string_view id) const;
  // Every installed file with this id, the one in force first.
  std::vector<std::string> installedCopies(std::string_view id) const;
  // The programs those copies run, resolved through PATH and to their real
  // paths, each once, in the same order. A copy is where its program is: two
  // entries that start the same executable are one installation, and an
  // entry whose program is missing installs nothing.
  std::vector<std::string> installedPrograms(std::string_view id) const;
  std::optional<DesktopEntry> entryAt(const std::string& path) const;
  // The program the entry file at `path` runs, found through PATH, links
  // followed; none when it names none or it is not installed.
  static std::optional<std::string> programOf(const std::string& path);
  std::optional<DesktopEntry> match(const WindowIdentity& window) const;

  // The terminal an entry that runs in one is handed to: the path started,
  // and the program it really is (where the path is a link, such as
  // x-terminal-emulator), whose command line it takes.
  struct TerminalProgram {
    std::string path;
    std::string program;
  };

  // Starts the entry's command with `arguments` after it as a process of its
  // own: a new session, standard streams on /dev/null, no other descriptor
  // inherited, not our child. An entry that runs in a terminal (Terminal=true)
  // is handed to `terminal` in the way that terminal takes a command; without
  // one it does not start. Gives its process id, or why it could not start,
  // as a sentence.
  std::expected<int, std::string> launch(const std::string& path, const std::vector<std::string>& arguments,
                                         const std::optional<TerminalProgram>& terminal = std::nullopt) const;
  // Starts the program at `path` with `arguments`, detached as above.
  static std::expected<int, std::string> launchProgram(const std::string& path,
                                                       const std::vector<std::string>& arguments);
  // An absolute path to a regular file this process may execute.
  static bool isProgram(const std::string& path);

  // This desktop's applications folders that exist, in the order their
  // entries take precedence: $XDG_DATA_HOME's, then each of $XDG_DATA_DIRS'.
  static std::vector<std::string> applicationFolders();

  // An existing folder whose extension is ".app" in any case, or an existing
  // desktop entry file.
  static bool isApplicationBundle(const std::string& path);
  // The entry's Name, else the file name less ".desktop" or ".app".
  static std::string displayName(const std::string& path);

  // Asks the file manager to show the items selected (FileManager1 ShowItems
  // on the session bus), else opens their folders with the desktop's
  // application for folders. Blocks for as long as D-Bus takes. The reason,
  // as a phrase, when neither worked.
  static std::expected<void, std::string> revealInFileManager(const std::vector<std::string>& paths);
  // Opens the URL with its default handler, through GIO; a scheme nothing
  // here handles is refused.
  static std::expected<void, std::string> openURL(const std::string& url);
};

// The desktop id an entry's file name (or GIO's id for it) gives: the name
// less ".desktop".
std::string desktopIdOfFileName(std::string_view name);
// The desktop id of `relative`, a path below an applications folder.
std::string desktopIdForRelativePath(std::string_view relative);

// The first entry, in this order of evidence, that the window names: by
// StartupWMClass against its class (then its instance), by its GTK
// application id, then by its instance and then its class as an entry id.
// Every comparison ignores ASCII case.
std::optional<DesktopEntry> matchWindow(const std::vector<DesktopEntry>& entries, const WindowIdentity& window);

// The program and arguments of an Exec value: quoting undone, every field
// code removed (an argument that was only field codes goes altogether, "%%"
// stays as "%"), then `arguments` appended. A sentence when it cannot be read.
std::expected<std::vector<std::string>, std::string> commandLine(std::string_view exec,
                                                                 const std::vector<std::string>& arguments);

}  // namespace tavelin::app
