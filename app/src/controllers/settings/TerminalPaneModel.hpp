#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/settings/PaneStatus.hpp"
#include "controllers/terminal/Terminal.hpp"
#include "platform/ApplicationFiles.hpp"
#include "platform/Bundle.hpp"
#include "platform/Dialogs.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"
#include "runtime/Published.hpp"
#include "runtime/RunAction.hpp"

namespace tavelin::app {

class Core;

// Everything the Terminal tab decides: the terminals listed and how each row
// reads, making one the default, taking one off the list, adding an
// application the user browsed to or dropped, and sending a test command.
// The view draws `state()`, `rows()` and the status line. Main thread only.
class TerminalPaneModel : public std::enable_shared_from_this<TerminalPaneModel> {
 public:
  static constexpr std::string_view kLead =
      "Terminal actions open in the default terminal, and leave the shell open to read";
  static constexpr std::string_view kHint =
      "Click a row to make it the default. Browse for another terminal, or drop one on the list; point at a row "
      "to remove it. The system's default terminal is the fallback: actions open there while the default is missing.";
  static constexpr std::string_view kBrowse = "Browse…";
  static constexpr std::string_view kSendTest = "Send a test";
  static constexpr std::string_view kSending = "Sending…";
  static constexpr std::string_view kMakeDefault = "Make Default";
  // The removal among a row's accessibility actions, and in its context menu.
  static constexpr std::string_view kRemove = "Remove";
  static constexpr std::string_view kRemoveFromList = "Remove from List";
  static constexpr std::string_view kTestCommand = "echo 'Tavelin: terminal actions open here.'";

  struct Dependencies {
    Core& core;
    Workspace& workspace;
    ApplicationFiles& applicationFiles;
    const Bundle& bundle;
    Dialogs& dialogs;
    MainQueue& main;
    // The action runner, reporting back once on the main thread.
    RunAction run;
    // How the file manager names the item at a path.
    Terminal::DisplayName displayName = displayNameAtPath;
  };

  struct State {
    std::vector<Terminal> terminals;     // the rows, in order
    std::string hovered;                 // the bundle id of the row under the mouse; empty: none
    std::string focused;                 // the bundle id of the row with the keyboard focus; empty: none
    bool dropTargeted = false;           // a drag with a file is over the list
    bool testing = false;                // a test command is on its way
    bool operator==(const State&) const = default;
  };

  // How one row reads.
  struct Row {
    Terminal terminal;
    bool isDefault = false;
    bool isFallback = false;
    // The bundle id, shown after the name when it differs from the name.
    std::optional<std::string> bundleIdShown = {};
    // "default", "fallback" or "not installed".
    std::optional<std::string> tag = {};
    // Under the default row only: why actions go elsewhere, or what to check.
    std::optional<std::string> note = {};
    // Whether each control applies; it shows only on the hovered or focused row.
    bool offersMakeDefault = false;
    bool offersRemove = false;
    bool hovered = false;
    bool focused = false;
    // The list is one Tab stop: this row, the focused one, else the default,
    // else the first. Arrow keys move between rows from there.
    bool tabStop = false;
    // A control shows, and takes clicks, only where it applies on the row
    // under the mouse or with the keyboard focus.
    bool showsMakeDefault() const { return offersMakeDefault && (hovered || focused); }
    bool showsRemove() const { return offersRemove && (hovered || focused); }
    bool operator==(const Row&) const = default;
  };

  // The list follows every change of the settings from now on.
  static std::shared_ptr<TerminalPaneModel> make(Dependencies dependencies);

  Published<State>& state() { return state_; }
  PaneStatus& status() { return status_; }
  std::vector<Row> rows() const;

  // The row of the default terminal, or the terminal itself when no row is.
  Terminal defaultTerminal() const;

  // The pane came on screen: look again at what is installed.
  void refresh();

  // The mouse entering a row (its bundle id) and leaving any row.
  void enter(const std::string& bundleId);
  void leave();
  // The keyboard focus coming to a row (its bundle id) and leaving the list.
  void focus(const std::string& bundleId);
  void unfocus();
  // The row `step` rows from the focused one, kept inside the list (the
  // arrow keys); none when no row has the focus.
  std::optional<std::string> neighbour(int step) const;
  void setDropTargeted(bool targeted);

  // By value: the row handed in may be one of the rows the change rebuilds.
  void makeDefault(Terminal terminal);
  void remove(Terminal terminal);
  // The open panel; a confirmed choice is adopted.
  void browse();
  // Dropped files: the first is adopted; false refuses a drop with none.
  bool drop(const std::vector<std::string>& paths);
  // Puts the application at `path` on the list as the default.
  void adopt(const std::string& path);
  void sendTest();

  std::string_view testButtonTitle() const { return state_.value().testing ? kSending : kSendTest; }
  bool testButtonEnabled() const { return !state_.value().testing; }

  static OpenPanelRequest browseRequest();

  explicit TerminalPaneModel(Dependencies dependencies);

 private:
  void rebuild();
  bool isDefault(const Terminal& terminal) const;
  void refuse(const std::string& sentence);
  void reportDefault();
  template <class Change>
  void update(Change change);

  Dependencies deps_;
  PaneStatus status_;
  Published<State> state_;
  Subscription settingsObserver_;
};

}  // namespace tavelin::app
