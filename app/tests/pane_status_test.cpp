/*
 * Tests PaneStatus on a manual clock. A later say replaces the shown line and gets its own full
 * linger, counted from when it was said. Destroying the status leaves the clock with nothing
 * pending.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controllers/settings/PaneStatus.hpp"
#include "fakes/ManualClock.hpp"

namespace tavelin::app {
namespace {

using Line = PaneStatus::Line;

TEST(PaneStatusTest, ANewerLineWinsAndStaysItsFullLinger) {
  testing::ManualClock clock;
  PaneStatus status(clock);
  EXPECT_EQ(status.line().value(), Line{});

  status.say(Status::ran, "Reloaded.", 4);
  clock.advance(3);
  status.say(Status::failed, "Could not write.", 4);
  EXPECT_EQ(status.line().value(), (Line{Status::failed, "Could not write."}));

  clock.advance(1.5);  // past the first line's clearing
  EXPECT_EQ(status.line().value(), (Line{Status::failed, "Could not write."}));
  clock.advance(2.4);
  EXPECT_EQ(status.line().value(), (Line{Status::failed, "Could not write."}));
  // The second line was said at time 3 with a linger of 4, so it clears at exactly 7 (3 + 1.5 +
  // 2.4 + 0.1), while the first line's clearing at 4 changed nothing.
  clock.advance(0.1);
  EXPECT_EQ(status.line().value(), Line{});
  EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(PaneStatusTest, AStatusThatIsGoneLeavesNothingBehind) {
  testing::ManualClock clock;
  auto status = std::make_unique<PaneStatus>(clock);
  status->say(Status::ran, "Saved.", PaneStatus::successLinger);
  status.reset();
  EXPECT_EQ(clock.pendingCount(), 0u);
  // Advancing after destruction must fire nothing that touches the freed status.
  clock.advance(10);
}

}  // namespace
}  // namespace tavelin::app
