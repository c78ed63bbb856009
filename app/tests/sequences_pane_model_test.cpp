/*
 * Tests SequencesPaneModel, the settings pane that lists bound key sequences and opens a
 * SequenceEditor to add or change one. The model is built over a temporary core, uses the fixture
 * clock as its main queue and the temp dialogs for choosing and confirming, and names chosen
 * applications by file stem. Tests drive it through select, add, open, edit, remove and handle.
 * They read state() for rows, count, selection, the edit flag and the open editor, and status()
 * for the line shown after a save or a delete. Saves go through the core's store; outside changes
 * reach the pane through core.adopt or core.reload.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <tavelin/lib.hpp>

#include "controllers/settings/SequencesPaneModel.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Line = PaneStatus::Line;

// Key codes for Return, Down and Up, used with key() below.
constexpr std::uint32_t kReturn = 36;
constexpr std::uint32_t kDown = 125;
constexpr std::uint32_t kUp = 126;

// Only the code and modifiers are set, with empty character fields, so the pane has to act on the
// code alone.
KeyEvent key(std::uint32_t keyCode, std::uint32_t modifiers = 0) { return {keyCode, modifiers, "", ""}; }

class SequencesPaneModelTest : public ::testing::Test {
 protected:
  // value() is used to unwrap, so a missing line or state fails the test instead of being read as
  // empty.
  Line line() { return pane->status().line().value(); }
  const SequencesPaneModel::State& state() { return pane->state().value(); }
  SequenceEditor& editor() { return *state().editor; }
  // Maps keys to the id in the current settings; an empty string stands for "no such sequence".
  std::string idOf(const std::string& keys) {
    const auto& sequences = core.settings().sequences;
    const auto found = std::ranges::find(sequences, keys, &KeySequence::keys);
    return found == sequences.end() ? "" : found->id;
  }
  // Returns the keys of the first row marked selected, or nullopt when none is.
  std::optional<std::string> selectedKeys() {
    for (const auto& row : state().rows) {
      if (row.selected) return row.keys;
    }
    return std::nullopt;
  }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::LogRecorder log;
  std::shared_ptr<SequencesPaneModel> pane = SequencesPaneModel::make(
      {.core = core, .main = temp.clock, .dialogs = temp.dialogs, .displayName = [](const std::string& path) {
         return std::filesystem::path(path).stem().string();
       }});
};

TEST_F(SequencesPaneModelTest, RowsShowTheKeysSpacedOut) {
  struct Case {
    const char* keys;
    const char* spaced;
  };
  // Characters are joined by single spaces, so a typed space shows as three: "term ls" becomes "t
  // e r m   l s". A two-byte character such as é stays whole, and empty gives empty.
  const Case cases[] = {{"wh", "w h"}, {"term ls", "t e r m   l s"}, {"é1", "é 1"}, {"x", "x"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(SequencesPaneModel::spacedKeys(c.keys), c.spaced) << c.keys;

  // The fresh defaults hold 17 sequences.
  EXPECT_EQ(state().count, "17 bound");
  const auto wh = std::ranges::find(state().rows, idOf("wh"), &SequencesPaneModel::Row::id);
  ASSERT_NE(wh, state().rows.end());
  EXPECT_EQ(wh->keys, "w h");
  EXPECT_EQ(wh->description, "Window: Move Left");
  EXPECT_FALSE(wh->summary.empty());
  // Nothing is selected yet, so Edit and Delete are off.
  EXPECT_FALSE(state().canEditOrDelete);

  ASSERT_TRUE(core.store().clear_bindings().has_value());
  // The store's new settings only reach the pane once the core adopts them.
  core.adopt(core.store().settings());
  EXPECT_EQ(state().count, "0 bound");
  EXPECT_THAT(state().rows, IsEmpty());
}

TEST_F(SequencesPaneModelTest, TheSelectionIsAnIdThatOutlivesReloads) {
  pane->select(idOf("wh"));
  EXPECT_TRUE(state().canEditOrDelete);
  EXPECT_EQ(selectedKeys(), "w h");

  // A sequence sorted in before it moves the row, not the selection.
  ASSERT_TRUE(core.store().upsert_sequence({new_identifier(), "a", "Alpha", KeyAction{KeyAction::Command{"true"}}}));
  core.adopt(core.store().settings());
  EXPECT_EQ(selectedKeys(), "w h");

  // Gone from the file: nothing is selected, Edit and Delete are off.
  Settings edited = core.settings();
  std::erase_if(edited.sequences, [](const KeySequence& s) { return s.keys == "wh"; });
  // The file is written directly and reloaded, as if changed outside the app.
  tavelin::testing::write_file(temp.path, settings_to_json(edited));
  ASSERT_TRUE(core.reload().has_value());
  EXPECT_FALSE(state().canEditOrDelete);
  EXPECT_EQ(selectedKeys(), std::nullopt);
  // With no selection, edit opens nothing.
  pane->edit();
  EXPECT_EQ(state().editor, nullptr);
}

TEST_F(SequencesPaneModelTest, AddKeysReturnSavesTheSuggestedToggle) {
  pane->add();
  ASSERT_NE(state().editor, nullptr);
  EXPECT_TRUE(editor().isNew());
  EXPECT_EQ(editor().title(), "new sequence");
  EXPECT_FALSE(editor().canSave());
  // Keys made only of whitespace count as blank.
  editor().setKeys(" ");
  EXPECT_FALSE(editor().canSave());  // blank keys
  editor().setKeys(" \t");
  EXPECT_FALSE(editor().canSave());

  editor().setKeys("zq");
  EXPECT_TRUE(editor().canSave());
  // The description stays empty because the kind was not touched; resolvedDescription is what a
  // save will store.
  EXPECT_EQ(editor().state().value().description, "");  // the kind never changed
  EXPECT_EQ(editor().resolvedDescription(), "Toggle recent apps");
  editor().save();

  EXPECT_EQ(state().editor, nullptr);
  const auto& sequences = core.settings().sequences;
  const auto saved = std::ranges::find(sequences, "zq", &KeySequence::keys);
  ASSERT_NE(saved, sequences.end());
  EXPECT_EQ(saved->description, "Toggle recent apps");
  EXPECT_EQ(saved->action, (KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}));
  // A saved sequence is reported as "keys · description".
  EXPECT_EQ(line(), (Line{Status::ran, "zq · Toggle recent apps"}));
}

TEST_F(SequencesPaneModelTest, ARefusedSaveKeepsTheSheetOpenWithTheStoreSentence) {
  pane->add();
  auto open = state().editor;
  editor().setKeys("w");
  editor().setDescription("Window things");
  editor().save();

  // The same editor object stays open, with the typed keys kept.
  ASSERT_EQ(state().editor, open);
  const auto problem = editor().state().value().problem;
  ASSERT_TRUE(problem.has_value());
  // The refused keys "w" begin the existing "wh", and the problem names that binding and its
  // description.
  EXPECT_THAT(*problem, HasSubstr("wh"));
  EXPECT_THAT(*problem, HasSubstr("Window: Move Left"));
  EXPECT_TRUE(log.has(LogLevel::Default, "Config change refused: " + *problem));
  EXPECT_EQ(editor().state().value().keys, "w");
  // A refused save puts nothing on the pane's status line.
  EXPECT_EQ(line(), Line{});

  editor().cancel();
  EXPECT_EQ(state().editor, nullptr);
  // Cancel discards the draft, so the count is still the 17 defaults.
  EXPECT_EQ(core.settings().sequences.size(), 17u);
}

TEST_F(SequencesPaneModelTest, AnEmptyDescriptionTakesTheSuggestionWhenTheActionMoves) {
  pane->add();
  ActionDraft draft = editor().state().value().draft;
  draft.kind = ActionKind::window;
  editor().setDraft(draft);
  // Switching to a window action fills the empty description with the name of the suggested
  // action.
  EXPECT_EQ(editor().state().value().description, "Move Left");
  // Filled once, it is the user's: a later move leaves it.
  draft.windowAction = WindowAction::MoveRight;
  editor().setDraft(draft);
  EXPECT_EQ(editor().state().value().description, "Move Left");

  editor().setDescription("  ");
  draft.kind = ActionKind::command;
  editor().setDraft(draft);
  EXPECT_EQ(editor().state().value().description, "  ");  // a command suggests nothing
  editor().setKeys("zz");
  // The command is empty and the description is only spaces, so nothing can be saved.
  EXPECT_FALSE(editor().canSave());  // no command, no description

  // "Choose…" fills the application's name into an empty description.
  editor().setDescription("");
  draft.kind = ActionKind::app;
  draft.appToggles = false;
  editor().setDraft(draft);
  // The dialog returns this path; chooseApp stores it as the identifier and fills the empty
  // description with its stem.
  temp.dialogs.chosenPath = "/usr/share/applications/calc.desktop";
  editor().chooseApp();
  EXPECT_EQ(editor().state().value().draft.appIdentifier, "/usr/share/applications/calc.desktop");
  EXPECT_EQ(editor().state().value().description, "calc");
  EXPECT_TRUE(editor().canSave());
}

TEST_F(SequencesPaneModelTest, EditingKeepsTheIdAndItsOwnKeys) {
  pane->open(idOf("wh"));
  EXPECT_EQ(selectedKeys(), "w h");
  ASSERT_NE(state().editor, nullptr);
  EXPECT_FALSE(editor().isNew());
  EXPECT_EQ(editor().title(), "edit sequence");
  editor().setDescription("Left half");
  editor().save();
  EXPECT_EQ(state().editor, nullptr);
  EXPECT_EQ(line(), (Line{Status::ran, "wh · Left half"}));
  EXPECT_EQ(core.settings().sequences.size(), 17u);
  // Saving an edit keeps the sequence's id, which stays selected.
  EXPECT_EQ(idOf("wh"), state().selection);
}

TEST_F(SequencesPaneModelTest, DeleteAsksThenDeletesAndTheButtonsGoOff) {
  pane->select(idOf("wh"));
  // A false answer declines the confirmation, so nothing is deleted.
  temp.dialogs.confirms = false;
  pane->remove();
  ASSERT_EQ(temp.dialogs.confirmations.size(), 1u);
  EXPECT_EQ(
      temp.dialogs.confirmations[0],
      (Confirmation{"Delete Window: Move Left?", "wh will no longer be bound. This cannot be undone.", "Delete"}));
  EXPECT_EQ(core.settings().sequences.size(), 17u);

  temp.dialogs.confirms = true;
  pane->remove();
  EXPECT_EQ(line(), (Line{Status::ran, "Deleted wh."}));
  EXPECT_EQ(core.settings().sequences.size(), 16u);
  EXPECT_FALSE(state().canEditOrDelete);
}

TEST_F(SequencesPaneModelTest, TheKeyboardMovesEditsAndAsks) {
  const auto& sequences = core.settings().sequences;
  // With nothing selected, Return and Delete are not consumed.
  EXPECT_FALSE(pane->handle(key(kReturn)));  // nothing selected
  EXPECT_FALSE(pane->handle(key(kKeyCodeDelete)));

  EXPECT_TRUE(pane->handle(key(kDown)));
  EXPECT_EQ(state().selection, sequences.front().id);
  // Up at the top row is still handled but leaves the selection where it is.
  EXPECT_TRUE(pane->handle(key(kUp)));  // stays at the top
  EXPECT_EQ(state().selection, sequences.front().id);
  EXPECT_TRUE(pane->handle(key(kDown)));
  EXPECT_EQ(state().selection, sequences[1].id);
  // Down with Command is left to others.
  EXPECT_FALSE(pane->handle(key(kDown, cmd_key)));

  EXPECT_TRUE(pane->handle(key(kReturn)));
  ASSERT_NE(state().editor, nullptr);
  EXPECT_EQ(editor().sequence().id, sequences[1].id);
  editor().cancel();

  temp.dialogs.confirms = false;
  // Delete asks again; confirms is still false from above, so nothing is removed.
  EXPECT_TRUE(pane->handle(key(kKeyCodeDelete)));
  EXPECT_EQ(temp.dialogs.confirmations.size(), 1u);
}

}  // namespace
}  // namespace tavelin::app
