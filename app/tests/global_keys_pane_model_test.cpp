/*
 * Tests for the Global keys settings pane, using a temporary configuration file and fake key,
 * desktop and hotkey services. The fixture wires the core's published settings to
 * HotkeyController::apply, as the application does, so every saved change registers the chords
 * again. Through the editor sheet a test records a chord, names it and saves it, then checks four
 * things: the pane's rows and count, its status line, the conflicts reported by the hotkey
 * service, and whether the sheet stayed open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tavelin/lib.hpp>

#include "controllers/HotkeyController.hpp"
#include "controllers/settings/GlobalKeysPaneModel.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeHotkeyService.hpp"
#include "fakes/FakeKeyMonitors.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/TempCore.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Line = PaneStatus::Line;

constexpr std::uint32_t kSpace = 49;
constexpr std::uint32_t kKeyM = 46;
constexpr std::uint32_t kKeyT = 17;

KeyEvent key(std::uint32_t keyCode, std::uint32_t modifiers) { return {keyCode, modifiers, "x", "x"}; }
KeyAction toggle() { return KeyAction{KeyAction::App{AppAction{AppAction::Toggle{}}}}; }

class GlobalKeysPaneModelTest : public ::testing::Test {
 protected:
  GlobalKeysPaneModelTest() {
    // As the application wires it: every published change registers the
    // chords afresh.
    hotkeys.start([] {});
    // The Subscription is kept as a member; the chords are registered again on each published
    // change only while it lives.
    registration = core.published().subscribe([this](const Settings& settings) { hotkeys.apply(settings); });
  }

  Line line() { return pane->status().line().value(); }
  const GlobalKeysPaneModel::State& state() { return pane->state().value(); }
  GlobalKeyEditor& editor() { return *state().editor; }
  // Records a chord in the open editor's field.
  void record(std::uint32_t keyCode, std::uint32_t modifiers) {
    editor().hotkeyField().start();
    EXPECT_TRUE(keys.press(key(keyCode, modifiers)));
  }
  // Adds Ctrl+Alt+M described as Mute and saves it, leaving one global key in the file and the
  // sheet closed.
  void addMute() {
    pane->add();
    record(kKeyM, control_key | option_key);
    editor().setDescription("Mute");
    editor().save();
  }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::FakeDesktop desktop;
  testing::FakeKeyMonitors keys;
  testing::FakeHotkeyService service;
  HotkeyController hotkeys{service, desktop, [](const KeyAction&, RunningApplicationRef, ActionCompletion) {}};
  Subscription registration;
  testing::LogRecorder log;
  std::shared_ptr<GlobalKeysPaneModel> pane = GlobalKeysPaneModel::make({.core = core,
                                                                         .hotkeys = hotkeys,
                                                                         .keyMonitors = keys,
                                                                         .main = temp.clock,
                                                                         .dialogs = temp.dialogs,
                                                                         .displayName = {}});
};

// Recording a global key's chord leaves the activation hotkey registered, unlike recording the
// activation chord itself.
TEST_F(GlobalKeysPaneModelTest, AddRecordsAChordWithoutSuspendingActivationAndSaves) {
  EXPECT_EQ(state().count, "0 bound");
  EXPECT_THAT(state().rows, IsEmpty());
  EXPECT_THAT(state().conflicts, IsEmpty());

  pane->add();
  ASSERT_NE(state().editor, nullptr);
  EXPECT_EQ(editor().title(), "new global key");
  EXPECT_EQ(editor().hotkeyField().chordText(), "not set");
  EXPECT_FALSE(editor().canSave());

  editor().hotkeyField().start();
  EXPECT_TRUE(hotkeys.isRegistered(HotkeyController::kActivationId));
  EXPECT_TRUE(keys.press(key(kKeyM, control_key | option_key)));
  EXPECT_EQ(editor().hotkeyField().chordText(), "Ctrl+Alt+M");
  EXPECT_TRUE(editor().canSave());  // the toggle suggests its description
  editor().setDescription("Mute");
  editor().save();

  EXPECT_EQ(state().editor, nullptr);
  EXPECT_EQ(line(), (Line{Status::ran, "Ctrl+Alt+M · Mute"}));
  EXPECT_EQ(state().count, "1 bound");
  ASSERT_EQ(state().rows.size(), 1u);
  EXPECT_EQ(state().rows[0].keys, "Ctrl+Alt+M");
  EXPECT_EQ(state().rows[0].description, "Mute");
  // Two registrations: the activation chord and the new global key.
  EXPECT_EQ(hotkeys.registeredCount(), 2u);
}

// Whether the chord is the activation chord or one already bound, the store refuses it. The same
// editor object stays open with the refusal as its problem, and that text is logged.
TEST_F(GlobalKeysPaneModelTest, TheStoreRefusalsStayInTheOpenSheet) {
  addMute();
  struct Case {
    const char* name;
    std::uint32_t keyCode;
    std::uint32_t modifiers;
  };
  const Case cases[] = {
      {"the activation chord", kSpace, option_key},
      {"another key's chord", kKeyM, control_key | option_key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->add();
    auto open = state().editor;
    record(c.keyCode, c.modifiers);
    editor().setDescription("Second");
    editor().save();
    ASSERT_EQ(state().editor, open);
    const auto problem = editor().state().value().problem;
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(log.has(LogLevel::Default, "Config change refused: " + *problem));
    // Cancelling discards the refused draft, so after both cases the file still holds only Mute.
    editor().cancel();
  }
  EXPECT_EQ(core.settings().global_keys.size(), 1u);
}

// A chord another program holds is still saved. It is only reported under conflicts, in a sentence
// that carries the description.
TEST_F(GlobalKeysPaneModelTest, AChordAnotherAppHoldsIsSavedAndListedAmongTheConflicts) {
  service.takenElsewhere.insert({kKeyM, control_key | option_key});
  addMute();
  EXPECT_EQ(state().editor, nullptr);
  EXPECT_EQ(core.settings().global_keys.size(), 1u);
  ASSERT_EQ(state().conflicts.size(), 1u);
  EXPECT_EQ(state().conflicts[0], "Ctrl+Alt+M (Mute) is taken by another program.");

  // Deleted, its sentence goes with the next registration pass.
  pane->select(core.settings().global_keys[0].id);
  pane->remove();
  ASSERT_EQ(temp.dialogs.confirmations.size(), 1u);
  EXPECT_EQ(temp.dialogs.confirmations[0], (Confirmation{"Delete Mute?", "", "Delete"}));
  EXPECT_EQ(line(), (Line{Status::ran, "Deleted Ctrl+Alt+M."}));
  EXPECT_THAT(state().conflicts, IsEmpty());
  EXPECT_FALSE(state().canEditOrDelete);
}

// An edit opens on the stored chord and can save at once. Cancelling after recording a new chord
// leaves the stored key code as it was.
TEST_F(GlobalKeysPaneModelTest, EditingOpensOnTheChordAndCancelLeavesIt) {
  addMute();
  const std::string id = core.settings().global_keys[0].id;
  pane->open(id);
  ASSERT_NE(state().editor, nullptr);
  EXPECT_EQ(editor().title(), "edit global key");
  EXPECT_EQ(editor().hotkeyField().chordText(), "Ctrl+Alt+M");
  EXPECT_TRUE(editor().canSave());

  record(kKeyT, control_key | option_key);
  editor().cancel();
  EXPECT_EQ(state().editor, nullptr);
  EXPECT_EQ(core.settings().global_keys[0].key_code, kKeyM);

  // Return edits the selection, and a save keeps the id.
  EXPECT_TRUE(pane->handle({36, 0, "\r", "\r"}));
  record(kKeyT, control_key | option_key);
  // Saving the edit replaces the chord and keeps the entry's id, description and action.
  editor().save();
  EXPECT_THAT(core.settings().global_keys,
              ElementsAre(GlobalKey{id, kKeyT, control_key | option_key, "Mute", toggle()}));
  EXPECT_EQ(line(), (Line{Status::ran, "Ctrl+Alt+T · Mute"}));
}

}  // namespace
}  // namespace tavelin::app
