#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tavelin/store.hpp>

#include "controllers/settings/HotkeyRecorder.hpp"
#include "controllers/settings/PaneStatus.hpp"
#include "platform/Dialogs.hpp"
#include "platform/KeyMonitors.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class Core;
class HotkeyController;
class LoginItem;

// Everything the General pane decides: the activation chord, opening at
// login, the typing window's layout and size, the appearance, and the
// configuration file (reveal, reload, export, import, delete all, reset).
// Each control saves the moment it changes, except the size, which waits for
// "Apply". The view draws it. Main thread only.
class GeneralPaneModel : public std::enable_shared_from_this<GeneralPaneModel> {
 public:
  static constexpr std::string_view kLead =
      "Every change is saved as it is made, to one file you can also edit by hand";
  static constexpr std::string_view kActivationEyebrow = "activation";
  static constexpr std::string_view kHotkeyLabel = "Hotkey";
  static constexpr std::string_view kHotkeyHint = "Shows and hides the Tavelin window.";
  static constexpr std::string_view kLoginLabel = "Login";
  static constexpr std::string_view kOpenAtLogin = "Open at login";
  static constexpr std::string_view kLoginHint =
      "Starts in the system tray when you log in, so the chord works from the first minute.";
  static constexpr std::string_view kWindowEyebrow = "window";
  static constexpr std::string_view kLayoutLabel = "Layout";
  static constexpr std::string_view kSizeLabel = "Size";
  static constexpr std::string_view kWidthPrompt = "600";
  static constexpr std::string_view kHeightPrompt = "400";
  static constexpr std::string_view kTimes = "×";
  static constexpr std::string_view kApply = "Apply";
  static constexpr std::string_view kAppearanceEyebrow = "appearance";
  static constexpr std::string_view kThemeLabel = "Theme";
  static constexpr std::string_view kConfigurationEyebrow = "configuration";
  static constexpr std::string_view kFileLabel = "File";
  static constexpr std::string_view kReveal = "Reveal";
  static constexpr std::string_view kReload = "Reload";
  static constexpr std::string_view kExport = "Export…";
  static constexpr std::string_view kImport = "Import…";
  static constexpr std::string_view kDeleteAll = "Delete all bindings";
  static constexpr std::string_view kResetToDefaults = "Reset to defaults";
  static constexpr std::string_view kReloadHint = "Reload re-reads the file, for when you have edited it by hand.";

  static constexpr std::string_view kExportPrompt = "Export";
  static constexpr std::string_view kImportPrompt = "Import";

  static constexpr std::string_view kActivationIsNow = "Activation is now ";
  static constexpr std::string_view kLoginOn = "Tavelin opens at login.";
  static constexpr std::string_view kLoginOff = "Tavelin no longer opens at login.";
  static constexpr std::string_view kAtLeast = "At least ";
  static constexpr std::string_view kWindowIsNow = "Window is now ";
  static constexpr std::string_view kNotNumbers = "Width and height have to be numbers.";
  static constexpr std::string_view kOutOfRange = "Width and height are out of range for a window.";
  static constexpr std::string_view kStoredSizeOutOfRange =
      "The window size in the file is out of range; enter a new one and apply it.";
  static constexpr std::string_view kRecoveredHead = "The previous configuration could not be read. It was kept at ";
  static constexpr std::string_view kRecoveredTail = " and Tavelin started from the defaults.";
  static constexpr std::string_view kReloaded = "Reloaded · ";
  static constexpr std::string_view kExportedTo = "Exported to ";
  static constexpr std::string_view kImported = "Imported ";
  static constexpr std::string_view kSequences = " sequences";  // plural whatever the count
  static constexpr std::string_view kGlobalKeys = " global keys";
  static constexpr std::string_view kResetDone = "Reset to defaults.";
  static constexpr std::string_view kClearDone = "All bindings deleted.";

  static constexpr std::string_view kResetTitle = "Reset everything to defaults?";
  static constexpr std::string_view kResetMessage =
      "Your sequences and global keys are replaced by the ones Tavelin ships with, and every preference goes "
      "back to its default. This cannot be undone.";
  static constexpr std::string_view kResetButton = "Reset";
  static constexpr std::string_view kClearTitle = "Delete every binding?";
  static constexpr std::string_view kClearMessage =
      "Both lists are emptied. Your preferences — hotkey, window size, terminal — are left alone. This cannot be "
      "undone.";
  static constexpr std::string_view kClearButton = "Delete";
  static constexpr std::string_view kImportTitle = "Replace your configuration?";
  static constexpr std::string_view kImportHolds = " holds ";
  static constexpr std::string_view kImportReplaces = ". Everything you have now is replaced.";
  static constexpr std::string_view kImportButton = "Replace";

  // A size that does not read stays this long: the user is still typing.
  static constexpr double sizeRefusalLinger = 4;

  // A segment of a picker: its value, label, and the hint under the picker
  // while the settings hold it.
  template <class Value>
  struct Option {
    Value value;
    std::string_view label;
    std::string_view hint;
  };
  static constexpr std::array<Option<ViewType>, 3> layoutOptions{{
      {ViewType::Compact, "Compact", "which-key: as many columns as fit, keys then name."},
      {ViewType::Grid, "Grid", "Cards, one per binding, with the action type."},
      {ViewType::List, "List", "One column, with what each binding runs."},
  }};
  static constexpr std::array<Option<Appearance>, 3> themeOptions{{
      {Appearance::System, "System", "Follows the desktop's light or dark style as it changes."},
      {Appearance::Dark, "Dark", "Tavelin stays dark whatever the desktop is set to."},
      {Appearance::Light, "Light", "Tavelin stays light whatever the desktop is set to."},
  }};

  struct Dependencies {
    Core& core;
    LoginItem& login;
    HotkeyController& hotkeys;
    KeyMonitors& keyMonitors;
    MainQueue& main;
    Dialogs& dialogs;
    Workspace& workspace;
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
  };

  // What the pane shows besides its status line and chord field.
  struct State {
    std::string width;  // the size fields, as typed
    std::string height;
    ViewType viewType = ViewType::Compact;
    Appearance appearance = Appearance::System;
    bool loginEnabled = false;
    bool operator==(const State&) const = default;
  };

  // Loads the state from the settings now and whenever they change.
  static std::shared_ptr<GeneralPaneModel> make(Dependencies dependencies);

  PaneStatus& status() { return status_; }
  HotkeyRecorder& hotkeyField() { return *hotkeyField_; }

  Published<State>& state() { return state_; }
  void setWidth(std::string text);
  void setHeight(std::string text);
  // "Apply".
  void applySize();
  // "At least 300×200."
  static std::string sizeHint();

  void setLogin(bool on);

  // A segment picked; the same one again saves nothing.
  void setViewType(ViewType viewType);
  void setAppearance(Appearance appearance);
  static std::string_view layoutHint(ViewType viewType);
  static std::string_view themeHint(Appearance appearance);

  std::string filePath() const;
  // The line about a file set aside at start-up, or none.
  std::optional<std::string> recoveredLine() const;

  void reveal();
  void reload();
  void exportConfiguration();
  void importConfiguration();
  void deleteAllBindings();
  void resetToDefaults();

  // "Tavelin-yyyyMMdd-HHmmss.json" in local time.
  static std::string exportName(std::chrono::system_clock::time_point when);

  explicit GeneralPaneModel(Dependencies dependencies);

 private:
  void load(const Settings& settings);
  void update(const std::function<void(State&)>& change);
  void saveHotkey(std::uint32_t keyCode, std::uint32_t modifiers);
  // The pane change pattern: none on success (with the success sentence
  // said, when there is one); the refusal otherwise, said for 6 seconds.
  std::optional<std::string> change(Store::Result result, std::optional<std::string> success);

  Dependencies deps_;
  PaneStatus status_;
  std::shared_ptr<HotkeyRecorder> hotkeyField_;
  Published<State> state_;
  std::optional<WindowSize> loadedSize_;
  Subscription settingsSubscription_;
  Subscription loginSubscription_;
  Subscription chordProblemSubscription_;
};

}  // namespace tavelin::app
