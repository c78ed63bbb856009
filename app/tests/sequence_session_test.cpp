/*
 * Tests SequenceSession, which feeds key presses to the core's resolver, fires a matched action
 * through a runner and keeps a displayed State that clears itself after timeouts on the clock. The
 * fixture builds a temporary core, records the log and every run through RecordedRuns, and counts
 * how often the session's take-down callback fires. Tests advance the manual clock to see when
 * miss and failure messages clear. They adopt store results into the core to see which settings
 * changes keep or reset what was typed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tavelin/lib.hpp>

#include "fakes/FakeDesktop.hpp"
#include "fakes/LogRecorder.hpp"
#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"
#include "runtime/SequenceSession.hpp"

namespace tavelin::app {
namespace {

using State = SequenceSession::State;

class SequenceSessionTest : public ::testing::Test {
 protected:
  // Presses each character as its own one-character key, in order.
  void type(std::string_view keys) {
    for (const char key : keys) session->press(std::string(1, key));
  }
  // Fails the test with the store's message when the change was refused; otherwise it hands the
  // new settings to the core, whose change the session then reflects.
  void adopt(Store::Result changed) {
    ASSERT_TRUE(changed) << changed.error().message;
    core.adopt(*changed);
  }
  // The resting state: nothing typed, every configured sequence a candidate, waiting, and no
  // message.
  State idle() const { return {"", core.settings().sequences, Status::waiting, std::nullopt}; }
  const State& state() const { return session->state(); }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::LogRecorder log;
  testing::RecordedRuns ran;
  int windowTakenDown = 0;
  // The last argument runs when the session takes its window down; counting calls lets a test
  // check that this happens before an action starts.
  std::shared_ptr<SequenceSession> session =
      SequenceSession::make(core, temp.clock, ran.runner(), [this] { ++windowTakenDown; });
};

TEST_F(SequenceSessionTest, AMissIsShownThenClearsItselfAfterSixTenthsOfASecond) {
  ASSERT_EQ(state(), idle());
  session->press("x");
  const State miss{"x", {}, Status::unmatched, "Nothing is bound to x."};
  EXPECT_EQ(state(), miss);
  EXPECT_TRUE(log.has(LogLevel::Info, "unmatched x"));

  // 0.59 s is still inside the 0.6 s window; the next 0.02 s carries the total to 0.61 s, past it.
  temp.clock.advance(0.59);
  EXPECT_EQ(state(), miss);
  temp.clock.advance(0.02);
  EXPECT_EQ(state(), idle());
  // The reset also empties the resolver's typed prefix, not only the displayed state.
  EXPECT_EQ(core.resolver().typed(), "");
}

TEST_F(SequenceSessionTest, AKeyDuringAMissExtendsTheTextAndPostponesTheReset) {
  session->press("x");
  temp.clock.advance(0.5);
  session->press("y");
  const State miss{"xy", {}, Status::unmatched, "Nothing is bound to xy."};
  EXPECT_EQ(state(), miss);
  temp.clock.advance(0.2);  // past the first miss's reset
  EXPECT_EQ(state(), miss);

  // A key the resolver ignores changes nothing, so the miss still clears on time.
  session->press("\t");
  EXPECT_EQ(state(), miss);
  // The press of y at 0.5 s moved the reset to 1.1 s; 0.5 + 0.2 + 0.41 = 1.11 s is just past it.
  temp.clock.advance(0.41);
  EXPECT_EQ(state(), idle());
}

TEST_F(SequenceSessionTest, AFiredActionAimsAtThePreviousAppAndItsFailureShowsForFourSeconds) {
  testing::FakeDesktop desktop;
  auto editor = desktop.addApp("Editor");
  session->setPreviousApp(editor);
  ran.onRun = [this] {
    EXPECT_EQ(windowTakenDown, static_cast<int>(ran.runs.size()) + 1) << "the window goes down before the action starts";
  };

  type("wh");
  ASSERT_EQ(ran.runs.size(), 1u);
  EXPECT_EQ(ran.runs[0].action, (KeyAction{KeyAction::Window{WindowAction::MoveLeft}}));
  EXPECT_EQ(ran.runs[0].target, editor);
  EXPECT_TRUE(log.has(LogLevel::Info, "fire wh · Window: Move Left"));
  EXPECT_EQ(state().typed, "");
  EXPECT_EQ(state().status, Status::ran);
  EXPECT_EQ(core.resolver().typed(), "");

  // The session is reset before the completion arrives, so the failure is shown over an otherwise
  // idle state.
  session->reset();
  ran.runs[0].completion(ActionFailure{Status::failed, "The front window cannot be moved."});
  State failed = idle();
  failed.status = Status::failed;
  failed.message = "The front window cannot be moved.";
  EXPECT_EQ(state(), failed);
  // At 3.9 s the failure is still shown; the next 0.2 s takes it past the four-second mark.
  temp.clock.advance(3.9);
  EXPECT_EQ(state(), failed);
  temp.clock.advance(0.2);
  EXPECT_EQ(state(), idle());

  // Success says nothing; a completion that outlives the session is dropped.
  type("wl");
  ASSERT_EQ(ran.runs.size(), 2u);
  const State afterFire = state();
  // A nullopt completion means success and leaves the state exactly as it was after firing.
  ran.runs[1].completion(std::nullopt);
  EXPECT_EQ(state(), afterFire);
  session.reset();
  ran.runs[1].completion(ActionFailure{Status::failed, "Too late."});
  // Advancing past the four-second failure window lets any timer come due after the session is
  // gone.
  temp.clock.advance(5);
}

// The fresh defaults are in build order until the first save sorts them: the
// same bindings, reordered, keep what was typed.
TEST_F(SequenceSessionTest, TheFirstSaveOfFreshDefaultsKeepsWhatWasTyped) {
  session->press("w");
  ASSERT_EQ(state().typed, "w");
  const auto before = state().candidates;
  // Changing the view type is the first save, which reorders the fresh defaults.
  adopt(core.store().set_view_type(ViewType::Grid));
  EXPECT_EQ(state().typed, "w");
  EXPECT_EQ(core.resolver().typed(), "w");
  EXPECT_EQ(state().candidates, before);
  session->press("h");
  ASSERT_EQ(ran.runs.size(), 1u) << "wh still fires";
}

TEST_F(SequenceSessionTest, NewSequencesRefreshTheListWhileOtherChangesLeaveTheScreenAlone) {
  // The fresh defaults are in build order until the first save sorts them.
  adopt(core.store().set_view_type(ViewType::Compact));
  session->press("x");
  adopt(core.store().set_view_type(ViewType::Grid));
  adopt(core.store().set_main_window({700, 500}));
  EXPECT_EQ(state().typed, "x");
  EXPECT_EQ(state().status, Status::unmatched);

  adopt(core.store().upsert_sequence({new_identifier(), "x", "Xylophone", {KeyAction::Command{"true"}}}));
  // 17 defaults plus the new "x" binding.
  ASSERT_EQ(core.settings().sequences.size(), 18u);
  EXPECT_EQ(state().typed, "");  // the resolver forgets a prefix typed against other bindings
  EXPECT_EQ(state().candidates, core.settings().sequences);
  EXPECT_EQ(state().status, Status::waiting);
}

}  // namespace
}  // namespace tavelin::app
