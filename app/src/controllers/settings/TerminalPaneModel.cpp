/*
 * Keeps the Terminal pane's State (listed terminals, hovered and focused ids, drop highlight, a
 * running test) in a published value and derives the pane's rows from it. make subscribes the
 * model to the core's settings, so each adopted change rebuilds the list. Each action (make
 * default, remove, browse, drop, send test) checks what it can, asks the store through
 * adoptChange, and reports on the status line: refusals stay 4 or 6 seconds, advice 8.
 */
#include "controllers/settings/TerminalPaneModel.hpp"

#include <algorithm>
#include <utility>

#include <tavelin/terminal.hpp>

#include "controllers/settings/PaneChange.hpp"
#include "runtime/Core.hpp"
#include "runtime/Log.hpp"

namespace tavelin::app {

namespace {

// A sentence that asks the user to do something, or to check something,
// stays long enough to be read twice.
constexpr double kAdviceLinger = 8;
// Refusals of a file, before anything was asked of the store.
constexpr double kFileRefusalLinger = 4;

// Every word and sentence the pane says beyond its labels, in one place.
namespace says {
constexpr std::string_view tagDefault = "default";
constexpr std::string_view tagFallback = "fallback";
constexpr std::string_view tagNotInstalled = "not installed";
constexpr std::string_view noteMissing = "Terminal actions open in the system's default terminal, the fallback, until it is back.";
constexpr std::string_view noteUnknown =
    "Tavelin does not know this terminal. Send a test to check it runs your commands.";
constexpr std::string_view browseMessage = "Choose a terminal to make the default.";
constexpr std::string_view ownTerminal = "Tavelin cannot be its own terminal.";

std::string isDefault(const std::string& name) { return name + " is the default terminal."; }
std::string removed(const std::string& name) { return "Removed " + name + "."; }
// `now` is the default once the removal is adopted, as remove looks it up afterwards.
std::string removedDefault(const std::string& name, const std::string& now) {
  return "Removed " + name + ". " + now + " is the default terminal again.";
}
std::string removedRecognised(const std::string& name) {
  return "Removed " + name + ". Browse for it to put it back.";
}
std::string notAnApplication(const std::string& name) { return name + " is not an application."; }
std::string noBundleId(const std::string& name) {
  return name + " has no desktop entry id, so Tavelin could not find it again.";
}
std::string willNotOpen(const std::string& name) {
  return "The desktop will not open " + name + " from where it is. Move it to an applications folder and choose it again.";
}
std::string sentTest(const std::string& name) { return "Sent a test to " + name + "."; }
std::string sentTestUnknown(const std::string& name) {
  return "Sent a test to " + name + ". If the line did not appear there, it cannot run terminal actions.";
}
}  // namespace says

}  // namespace

// The subscription holds a weak pointer, which needs the shared_ptr made here; a model built with
// the constructor alone never follows settings changes.
std::shared_ptr<TerminalPaneModel> TerminalPaneModel::make(Dependencies dependencies) {
  auto model = std::make_shared<TerminalPaneModel>(std::move(dependencies));
  model->settingsObserver_ = model->deps_.core.published().subscribe(
      std::weak_ptr<TerminalPaneModel>(model), std::function([](TerminalPaneModel& self, const Settings&) {
        self.rebuild();
      }));
  return model;
}

TerminalPaneModel::TerminalPaneModel(Dependencies dependencies)
    : deps_(std::move(dependencies)), status_(deps_.main) {}

OpenPanelRequest TerminalPaneModel::browseRequest() {
  return OpenPanelRequest::oneApplication(std::string(kMakeDefault), std::string(says::browseMessage));
}

template <class Change>
void TerminalPaneModel::update(Change change) {
  // Changes a copy and publishes only when it differs, so entering the same row twice notifies no
  // one.
  State next = state_.value();
  change(next);
  if (next != state_.value()) state_.set(std::move(next));
}

// Published even when the list is the same: the rows' tags and notes follow
// the default, which may have moved between two listed terminals.
// What the desktop offers changes behind our back (a terminal installed or
// removed): the log says which terminals the pane lists each time that
// changes, so a report of a missing terminal can be read against it.
void TerminalPaneModel::rebuild() {
  State next = state_.value();
  next.terminals = Terminal::list(deps_.core.store(), deps_.workspace, deps_.displayName);
  // Joins names with ", ", so terminals named A and B give "A, B"; comparing these strings keeps
  // the log quiet when only other fields of a terminal change.
  const auto names = [](const std::vector<Terminal>& terminals) {
    std::string joined;
    for (const Terminal& terminal : terminals) joined += (joined.empty() ? "" : ", ") + terminal.name;
    return joined;
  };
  if (const std::string listed = names(next.terminals); listed != names(state_.value().terminals)) {
    Log::info("Terminals listed: " + listed + ".");
  }
  state_.set(std::move(next));
}

void TerminalPaneModel::refresh() { rebuild(); }

// Matched with same_bundle_id rather than ==, so an id counts as the default by that function's
// rule.
bool TerminalPaneModel::isDefault(const Terminal& terminal) const {
  return same_bundle_id(terminal.bundleId, deps_.core.settings().terminal);
}

// When the configured default is not listed, a Terminal is built from its id, so there is always
// one to name.
Terminal TerminalPaneModel::defaultTerminal() const {
  for (const Terminal& terminal : state_.value().terminals) {
    if (isDefault(terminal)) return terminal;
  }
  return Terminal(deps_.core.settings().terminal, deps_.workspace, deps_.displayName);
}

std::vector<TerminalPaneModel::Row> TerminalPaneModel::rows() const {
  const State& state = state_.value();
  const std::string fallback = fallback_terminal();
  std::vector<Row> rows;
  for (const Terminal& terminal : state.terminals) {
    Row row{.terminal = terminal};
    row.isDefault = isDefault(terminal);
    row.isFallback = terminal.bundleId == fallback;
    // The fallback's id names no application: it stands for whichever
    // terminal the desktop starts, shown by that terminal's name.
    if (terminal.bundleId != terminal.name && !row.isFallback) row.bundleIdShown = terminal.bundleId;
    // The first that holds gives the tag: not installed, then default, then fallback; a default
    // that is missing reads "not installed" and carries noteMissing.
    if (!terminal.isInstalled()) {
      row.tag = says::tagNotInstalled;
    } else if (row.isDefault) {
      row.tag = says::tagDefault;
    } else if (row.isFallback) {
      row.tag = says::tagFallback;
    }
    if (row.isDefault) {
      if (!terminal.isInstalled()) {
        row.note = says::noteMissing;
      } else if (!terminal.recognised) {
        row.note = says::noteUnknown;
      }
    }
    // The default row offers no Make default and the fallback row no Remove.
    row.offersMakeDefault = !row.isDefault;
    row.offersRemove = !row.isFallback;
    // An empty hovered or focused id marks no row.
    row.hovered = !state.hovered.empty() && state.hovered == terminal.bundleId;
    row.focused = !state.focused.empty() && state.focused == terminal.bundleId;
    rows.push_back(std::move(row));
  }
  // One row is the tab stop whenever any exist: the focused row, else the default, else the first;
  // an empty list has none.
  const auto stop = std::ranges::find_if(rows, [](const Row& row) { return row.focused; });
  const auto fallbackStop = std::ranges::find_if(rows, [](const Row& row) { return row.isDefault; });
  if (stop != rows.end()) {
    stop->tabStop = true;
  } else if (fallbackStop != rows.end()) {
    fallbackStop->tabStop = true;
  } else if (!rows.empty()) {
    rows.front().tabStop = true;
  }
  return rows;
}

void TerminalPaneModel::focus(const std::string& bundleId) {
  update([&](State& state) { state.focused = bundleId; });
}

void TerminalPaneModel::unfocus() {
  update([](State& state) { state.focused.clear(); });
}

// Clamped to the list, so at an end it returns the focused id itself: with three terminals and the
// last focused, step 1 gives index 2 again. None when nothing is focused or the focused id is no
// longer listed.
std::optional<std::string> TerminalPaneModel::neighbour(int step) const {
  const State& state = state_.value();
  const auto at = std::ranges::find(state.terminals, state.focused, &Terminal::bundleId);
  if (state.focused.empty() || at == state.terminals.end()) return std::nullopt;
  const auto index = std::clamp<std::ptrdiff_t>((at - state.terminals.begin()) + step, 0,
                                                std::ssize(state.terminals) - 1);
  return state.terminals[static_cast<std::size_t>(index)].bundleId;
}

void TerminalPaneModel::enter(const std::string& bundleId) {
  update([&](State& state) { state.hovered = bundleId; });
}

void TerminalPaneModel::leave() {
  update([](State& state) { state.hovered.clear(); });
}

void TerminalPaneModel::setDropTargeted(bool targeted) {
  update([&](State& state) { state.dropTargeted = targeted; });
}

void TerminalPaneModel::refuse(const std::string& sentence) {
  status_.say(Status::failed, sentence, PaneStatus::refusalLinger);
}

// Adopting the new settings has already rebuilt the list through the
// subscription, so the default named here is the one now in force.
void TerminalPaneModel::reportDefault() {
  status_.say(Status::ran, says::isDefault(defaultTerminal().name), PaneStatus::successLinger);
}

void TerminalPaneModel::makeDefault(Terminal terminal) {
  // Choosing the terminal already in force does nothing, not even a status line.
  if (same_bundle_id(terminal.bundleId, defaultTerminal().bundleId)) return;
  if (auto refusal = adoptChange(deps_.core, deps_.core.store().set_default_terminal(terminal.bundleId))) {
    return refuse(*refusal);
  }
  reportDefault();
}

void TerminalPaneModel::remove(Terminal terminal) {
  // Read before the store changes, while the terminal still counts as default.
  const bool wasDefault = isDefault(terminal);
  // The keyboard stays in the list: on the row below the removed one, or the
  // one above at the end.
  const bool hadFocus = state_.value().focused == terminal.bundleId;
  // Found before the removal, while the terminal is still listed; if it was last, neighbour(1)
  // returns it and the row above is taken. With one terminal both return it, and focus is cleared
  // below.
  std::optional<std::string> successor = hadFocus ? neighbour(1) : std::nullopt;
  if (successor == terminal.bundleId) successor = neighbour(-1);
  if (auto refusal = adoptChange(deps_.core, deps_.core.store().remove_terminal(terminal.bundleId))) {
    return refuse(*refusal);
  }
  if (state_.value().hovered == terminal.bundleId) leave();
  if (hadFocus) {
    if (successor && *successor != terminal.bundleId) {
      focus(*successor);
    } else {
      unfocus();
    }
  }
  // defaultTerminal() here is the default after the removal; a recognised, installed terminal gets
  // the hint that browsing brings it back.
  std::string sentence = wasDefault ? says::removedDefault(terminal.name, defaultTerminal().name)
                         : terminal.recognised && terminal.isInstalled() ? says::removedRecognised(terminal.name)
                                                                         : says::removed(terminal.name);
  status_.say(Status::ran, std::move(sentence), PaneStatus::successLinger);
}

void TerminalPaneModel::browse() {
  // A cancelled panel or an empty path does nothing.
  const auto path = deps_.dialogs.runOpenPanel(browseRequest());
  if (path && !path->empty()) adopt(*path);
}

bool TerminalPaneModel::drop(const std::vector<std::string>& paths) {
  // Only the first path is adopted; an empty drop returns false.
  if (paths.empty()) return false;
  adopt(paths.front());
  return true;
}

void TerminalPaneModel::adopt(const std::string& path) {
  // Each check runs in order and the first failure ends with a status line before the store is
  // asked: not an application, no id, Tavelin itself, then no URL for the id.
  const std::string name = deps_.displayName(path);
  const auto application =
      deps_.workspace.isApplicationBundle(path) ? deps_.applicationFiles.applicationAt(path) : std::nullopt;
  if (!application) {
    return status_.say(Status::failed, says::notAnApplication(name), kFileRefusalLinger);
  }
  const std::optional<std::string>& bundleId = application->bundleIdentifier;
  if (!bundleId || bundleId->empty()) {
    return status_.say(Status::failed, says::noBundleId(name), kFileRefusalLinger);
  }
  if (same_bundle_id(*bundleId, deps_.bundle.bundleIdentifier())) {
    return status_.say(Status::failed, std::string(says::ownTerminal), kFileRefusalLinger);
  }
  // Registered before the id is looked up; if the lookup still finds nothing, the advice stays 8
  // seconds and nothing is stored.
  deps_.applicationFiles.registerApplication(path);
  if (!deps_.workspace.urlForApplication(*bundleId)) {
    return status_.say(Status::failed, says::willNotOpen(name), kAdviceLinger);
  }
  // On success the status names whichever terminal is the default once the change is adopted.
  if (auto refusal = adoptChange(deps_.core, deps_.core.store().add_terminal(*bundleId))) return refuse(*refusal);
  reportDefault();
}

void TerminalPaneModel::sendTest() {
  // One test at a time: a press while one runs is ignored until the callback clears the flag.
  if (state_.value().testing) return;
  Terminal target = defaultTerminal();
  // Where the action will really open (the runner falls back the same way).
  if (!target.isInstalled()) target = Terminal(fallback_terminal(), deps_.workspace, deps_.displayName);
  update([](State& state) { state.testing = true; });
  const KeyAction action{KeyAction::TerminalCommand{std::string(kTestCommand)}};
  // If the model is gone when the action finishes, the weak pointer lets nothing run; otherwise
  // the flag is cleared first, and a failure shows the runner's message for 8 seconds.
  deps_.run(action, nullptr,
         [weak = weak_from_this(), target = std::move(target)](std::optional<ActionFailure> failure) {
           const auto self = weak.lock();
           if (!self) return;
           self->update([](State& state) { state.testing = false; });
           if (failure) return self->status_.say(Status::failed, failure->message, kAdviceLinger);
           // A recognised terminal gets the short sentence for 4 seconds; an unknown one the
           // advice to look for the line, for 8.
           if (target.recognised) {
             return self->status_.say(Status::ran, says::sentTest(target.name), PaneStatus::successLinger);
           }
           self->status_.say(Status::ran, says::sentTestUnknown(target.name), kAdviceLinger);
         });
}

}  // namespace tavelin::app
