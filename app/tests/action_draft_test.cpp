/*
 * Checks ActionDraft, the editable form of a KeyAction: every kind comes back unchanged through a
 * draft, action() trims fields and gives nullopt for blank ones, switching the kind keeps the
 * other kinds' fields, and suggestedDescription names some actions. It also checks
 * ActionEditorModel's application chooser and which kinds its picker offers.
 */
#include <gtest/gtest.h>

#include "controllers/settings/ActionDraft.hpp"
#include "controllers/settings/ActionEditorModel.hpp"
#include "fakes/FakeDialogs.hpp"

namespace tavelin::app {
namespace {

// An App action that opens the given identifier.
KeyAction open(std::string identifier) { return {KeyAction::App{AppAction{AppAction::Open{std::move(identifier)}}}}; }
const KeyAction kToggle{KeyAction::App{AppAction{AppAction::Toggle{}}}};

TEST(ActionDraftTest, EveryActionComesBackFromItsDraft) {
  struct Case {
    KeyAction action;
    ActionKind kind;
  };
  const Case cases[] = {
      {{KeyAction::AppleScript{"  beep\n"}}, ActionKind::appleScript},
      {{KeyAction::Command{"date"}}, ActionKind::command},
      {{KeyAction::TerminalCommand{"ls -la"}}, ActionKind::terminal},
      {{KeyAction::Window{WindowAction::ToggleMaximize}}, ActionKind::window},
      {open("com.apple.Safari"), ActionKind::app},
      {kToggle, ActionKind::app},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action.summary());
    // A draft built from an action must take its kind and give back an equal action.
    const ActionDraft draft(c.action);
    EXPECT_EQ(draft.kind, c.kind);
    EXPECT_EQ(draft.action(), c.action);
  }
  EXPECT_TRUE(ActionDraft(kToggle).appToggles);
  EXPECT_EQ(ActionDraft(open("x")).appIdentifier, "x");
}

TEST(ActionDraftTest, TheActionOfADraftTrimsAllButAScript) {
  // Sets one field, chosen by a pointer to member such as &ActionDraft::command, on an otherwise
  // default draft.
  auto with = [](ActionKind kind, auto field, std::string value) {
    ActionDraft draft;
    draft.kind = kind;
    draft.*field = std::move(value);
    return draft;
  };
  struct Case {
    const char* name;
    ActionDraft draft;
    std::optional<KeyAction> action;
  };
  // Blank fields give nullopt; identifiers, commands and terminal commands are trimmed, a script
  // is kept as written unless it is all white space, and a window draft ignores the text fields
  // and gives Move Left.
  const Case cases[] = {
      {"identifier with spaces", with(ActionKind::app, &ActionDraft::appIdentifier, "  com.apple.Safari  "),
       open("com.apple.Safari")},
      {"identifier of white space", with(ActionKind::app, &ActionDraft::appIdentifier, " \t\n"), std::nullopt},
      {"empty draft", ActionDraft{}, std::nullopt},
      {"script with spaces", with(ActionKind::appleScript, &ActionDraft::script, "  beep  "),
       KeyAction{KeyAction::AppleScript{"  beep  "}}},
      {"script of line breaks", with(ActionKind::appleScript, &ActionDraft::script, "\n\n  "), std::nullopt},
      {"command of spaces", with(ActionKind::command, &ActionDraft::command, "   "), std::nullopt},
      {"command with a line break", with(ActionKind::command, &ActionDraft::command, "date\n"),
       KeyAction{KeyAction::Command{"date"}}},
      {"terminal command", with(ActionKind::terminal, &ActionDraft::terminalCommand, " top "),
       KeyAction{KeyAction::TerminalCommand{"top"}}},
      {"terminal reads only its own field", with(ActionKind::terminal, &ActionDraft::command, "date"), std::nullopt},
      {"window", with(ActionKind::window, &ActionDraft::command, "ignored"),
       KeyAction{KeyAction::Window{WindowAction::MoveLeft}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.draft.action(), c.action);
  }
}

TEST(ActionDraftTest, SwitchingTheKindLosesNothing) {
  // Starts as Toggle, goes over to a command, then back to app.
  ActionDraft draft(kToggle);
  draft.kind = ActionKind::command;
  draft.command = "date";
  EXPECT_EQ(draft.action(), (KeyAction{KeyAction::Command{"date"}}));
  draft.kind = ActionKind::app;
  // The app fields set from Toggle outlasted the detour through command.
  EXPECT_TRUE(draft.appToggles);
  EXPECT_EQ(draft.action(), kToggle);
}

TEST(ActionDraftTest, SuggestedDescriptions) {
  // Looks an application's name up by path; only the Safari path has one here.
  const auto named = [](const std::string& path) { return path == "/Applications/Safari.app" ? "Safari" : ""; };
  struct Case {
    const char* name;
    ActionDraft draft;
    std::optional<std::string> suggestion;
  };
  // The path case carries spaces, so the identifier is trimmed before the lookup; a path without a
  // name and a bundle id get no suggestion.
  const Case cases[] = {
      {"toggle", ActionDraft(kToggle), "Toggle recent apps"},
      {"application by path", ActionDraft(open(" /Applications/Safari.app ")), "Safari"},
      {"a path without a name", ActionDraft(open("/nowhere/x")), std::nullopt},
      {"bundle id", ActionDraft(open("com.apple.Safari")), std::nullopt},
      {"window", ActionDraft(KeyAction{KeyAction::Window{WindowAction::MoveLeft}}), "Move Left"},
      {"command", ActionDraft(KeyAction{KeyAction::Command{"date"}}), std::nullopt},
      {"terminal", ActionDraft(KeyAction{KeyAction::TerminalCommand{"top"}}), std::nullopt},
      {"script", ActionDraft(KeyAction{KeyAction::AppleScript{"beep"}}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.draft.suggestedDescription(named), c.suggestion);
  }
  // By default the file's name, less the form applications are stored in.
  EXPECT_EQ(ActionDraft(open("/Applications/Safari.app")).suggestedDescription(), "Safari");
}

TEST(ActionEditorModelTest, ChooseTakesThePathOfTheChosenApplicationAndCancelChangesNothing) {
  testing::FakeDialogs dialogs;
  ActionEditorModel editor(dialogs);
  ActionDraft draft(open("com.apple.Safari"));

  // With no chosenPath, the fake dialog counts as cancelled: false, and the identifier stays.
  EXPECT_FALSE(editor.chooseApp(draft));
  EXPECT_EQ(draft.appIdentifier, "com.apple.Safari");

  dialogs.chosenPath = "/usr/share/applications/org.gnome.Calculator.desktop";
  EXPECT_TRUE(editor.chooseApp(draft));
  EXPECT_EQ(draft.appIdentifier, "/usr/share/applications/org.gnome.Calculator.desktop");
  // Both calls opened a panel, the first asking for one application file, no folders, with the
  // prompt "Choose".
  ASSERT_EQ(dialogs.openPanels.size(), 2u);
  EXPECT_EQ(dialogs.openPanels[0], (OpenPanelRequest{.applicationsOnly = true,
                                                      .canChooseDirectories = false,
                                                      .allowsMultipleSelection = false,
                                                      .directory = {},
                                                      .prompt = "Choose"}));
}

// No AppleScript runs here: a new action is never offered it, while an
// action that already is one keeps its kind in the picker, says why it
// cannot run, and can be changed to another kind.
TEST(ActionEditorModelTest, OffersAppleScriptOnlyToAnActionThatAlreadyIsOne) {
  // The four kinds that can run, in the order the picker lists them.
  const std::vector<ActionKind> runnable{ActionKind::app, ActionKind::window, ActionKind::command,
                                         ActionKind::terminal};
  for (const ActionKind opened : runnable) EXPECT_EQ(ActionEditorModel::offeredKinds(opened), runnable);
  std::vector<ActionKind> kept = runnable;
  kept.push_back(ActionKind::appleScript);
  // An AppleScript action alone adds appleScript, after the other four.
  EXPECT_EQ(ActionEditorModel::offeredKinds(ActionKind::appleScript), kept);

  ActionDraft script(KeyAction{KeyAction::AppleScript{"beep"}});
  EXPECT_EQ(ActionEditorModel::hint(script),
            "This system has no AppleScript interpreter, so this action cannot run. Choose another kind.");
}

}  // namespace
}  // namespace tavelin::app
