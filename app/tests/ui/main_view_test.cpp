/*
 * Tests the main typing view, driven through a real session over a temporary core whose command
 * runs are recorded. The fixture shows the view at 600 by 400, presses keys on the session one
 * character at a time, and adopts each store result into the core so the list, header and footer
 * follow. The tests check the rows and empty sentences the view is given, the look string that
 * stands for what is drawn, and the layout switch reporting a choice through a callback while
 * changing no setting. They also cover appearance changes and two pure layout sums, the column
 * count and the key-cap width. Grabbed images are saved to the temp directory and sampled pixel by
 * pixel for amber.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QScrollBar>
#include <QScrollArea>

#include <QCoreApplication>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <filesystem>

#include <tavelin/action.hpp>
#include <tavelin/lib.hpp>

#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"
#include "runtime/SequenceSession.hpp"
#include "ui/CandidateList.hpp"
#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/KeyCap.hpp"
#include "ui/MainFooter.hpp"
#include "ui/MainHeader.hpp"
#include "ui/MainView.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

using ::testing::ElementsAre;

class MainViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(600, 400);
    view.show();
    // Grabs and scroll metrics are only meaningful once the view has been shown and laid out.
    ASSERT_TRUE(testing::processEventsUntil([&] { return view.isVisible(); }));
  }

  void type(std::string_view keys) {
    // The session takes each key as a one-character string.
    for (const char key : keys) session->press(std::string(1, key));
  }
  void adopt(Store::Result changed) {
    // A failed store call ends the test here with the store's message, before anything is adopted.
    ASSERT_TRUE(changed) << changed.error().message;
    core.adopt(*changed);
  }
  std::vector<QString> listedKeys() const {
    std::vector<QString> keys;
    for (const CandidateRow& row : view.list().rows()) keys.push_back(row.keys);
    return keys;
  }
  // Kept for looking at: the tests only check what the view was given.
  QImage render(const std::string& name) {
    const QImage image = view.grab().toImage();
    // Each image is written as tavelin-main-view-<name>.png in the system temp directory.
    image.save(QString::fromStdString((std::filesystem::temp_directory_path() / ("tavelin-main-view-" + name + ".png")).string()));
    return image;
  }

  // Amber pixels in the header left of the layout switch (whose chosen option
  // has an amber border of its own).
  int amberInHeader(const QImage& image) const {
    int count = 0;
    // Scanning stops at the Compact option's left edge, so the chosen option's amber border is
    // never counted.
    const int right = view.header().optionRect(ViewType::Compact).left();
    for (int y = 0; y < view.header().height(); ++y) {
      for (int x = 0; x < right; ++x) count += image.pixelColor(x, y).rgb() == House::amber500().rgb() ? 1 : 0;
    }
    return count;
  }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::RecordedRuns ran;
  // Members initialise in declaration order. The session needs the core and the clock first, and
  // the view needs the session and `chosen` to exist before it.
  std::shared_ptr<SequenceSession> session = SequenceSession::make(core, temp.clock, ran.runner());
  std::vector<ViewType> chosen;
  // The callback only records the request, so a test can compare what the switch asked for with
  // settings that stay unchanged.
  MainView view{session, core, [this](ViewType v) { chosen.push_back(v); }};
};

// The look stands for what the view draws: back where it started after
// typing and a reset, different after anything drawn changes.
TEST_F(MainViewTest, ItsLookChangesExactlyWithWhatItDraws) {
  // Equal strings mean equal drawings. Typing "w" and then resetting must give back the very first
  // look.
  const std::string start = view.look();
  type("w");
  const std::string typed = view.look();
  EXPECT_NE(typed, start);
  session->reset();
  EXPECT_EQ(view.look(), start);
  type("q");  // bound to nothing: a miss with its sentence
  EXPECT_NE(view.look(), start);
  EXPECT_NE(view.look(), typed);
  session->reset();
  EXPECT_EQ(view.look(), start);
  adopt(core.store().set_view_type(ViewType::Grid));
  EXPECT_NE(view.look(), start);
}

TEST_F(MainViewTest, ListsWhatIsLeftToTypeOfEachReachableSequence) {
  adopt(core.store().upsert_sequence({new_identifier(), "term ls", "List in a terminal", {KeyAction::TerminalCommand{"ls"}}}));
  // With nothing typed, every sequence in the settings is one row.
  ASSERT_EQ(view.list().rows().size(), core.settings().sequences.size());
  EXPECT_EQ(view.header().typed(), "");
  EXPECT_EQ(view.footer().count(), static_cast<int>(core.settings().sequences.size()));
  EXPECT_EQ(view.footer().status(), Status::waiting);
  // Nothing typed: the whole keys, the space of "term ls" included.
  EXPECT_THAT(listedKeys(), ::testing::Contains(QString("term ls")));
  // The idle header draws no typed cell, so no amber at all.
  EXPECT_EQ(amberInHeader(render("idle")), 0);

  type("w");
  EXPECT_EQ(view.header().typed(), "w");
  // In configuration order, which the store keeps sorted by keys.
  EXPECT_THAT(listedKeys(), ElementsAre("c", "h", "j", "k", "l", "m", "n"));
  // Row 1 is "h", the second in sorted order after "c".
  const CandidateRow& left = view.list().rows()[1];
  EXPECT_EQ(left.description, "Window: Move Left");
  EXPECT_EQ(left.kind, "window");
  EXPECT_EQ(view.footer().count(), 7);
  EXPECT_GT(amberInHeader(render("typed-w")), 0) << "the typed key is drawn as an amber cell";

  // Grid and list show the same rows.
  adopt(core.store().set_view_type(ViewType::Grid));
  EXPECT_EQ(view.list().viewType(), ViewType::Grid);
  EXPECT_EQ(view.header().viewType(), ViewType::Grid);
  render("typed-w-grid");
  adopt(core.store().set_view_type(ViewType::List));
  EXPECT_THAT(listedKeys(), ElementsAre("c", "h", "j", "k", "l", "m", "n"));
  // A row's summary is the text action_summary gives for the same action.
  EXPECT_EQ(view.list().rows()[1].summary, QString::fromStdString(action_summary({KeyAction::Window{WindowAction::MoveLeft}})));
  render("typed-w-list");
}

TEST_F(MainViewTest, SaysWhyTheListIsEmpty) {
  // "x" starts no sequence. The list empties, the status turns unmatched and the footer names the
  // key.
  session->press("x");
  EXPECT_TRUE(view.list().rows().empty());
  EXPECT_EQ(view.list().emptyText(), "Nothing starts with x.");
  EXPECT_EQ(view.footer().status(), Status::unmatched);
  EXPECT_EQ(view.footer().message(), "Nothing is bound to x.");
  EXPECT_EQ(view.footer().count(), 0);
  render("unmatched");

  session->reset();
  // With no bindings left, the empty text becomes the no-sequences sentence and the miss message
  // is cleared.
  adopt(core.store().clear_bindings());
  EXPECT_EQ(view.list().emptyText(), "No sequences yet.");
  EXPECT_EQ(view.footer().count(), 0);
  EXPECT_EQ(view.footer().message(), "");
}

// Emptied while the window is hidden (as after a miss that took it down), the
// list comes back as its sentence, not as blank rows under an old scroll bar.
TEST_F(MainViewTest, AListEmptiedWhileHiddenShowsItsSentenceWhenShownAgain) {
  adopt(core.store().set_view_type(ViewType::List));
  auto* scroll = view.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  // The test waits for a real scroll range and scrolls to its bottom, so there is an old scroll
  // position for the emptied list to clear.
  ASSERT_TRUE(testing::processEventsUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());

  view.hide();
  session->press("x");
  session->reset();
  adopt(core.store().clear_bindings());
  view.show();
  ASSERT_TRUE(testing::processEventsUntil([&] { return view.isVisible(); }));
  // The predicate is never true, so the loop simply runs for about 30 milliseconds and lets
  // deferred layout settle before the checks.
  testing::processEventsUntil([] { return false; }, std::chrono::milliseconds(30));
  EXPECT_EQ(view.list().emptyText(), "No sequences yet.");
  // A maximum of 0 and a list no taller than the viewport mean no blank rows are left to scroll
  // through.
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
  EXPECT_LE(view.list().height(), scroll->viewport()->height());
}

TEST_F(MainViewTest, TheLayoutSwitchAsksForAViewTypeAndChangesNothingItself) {
  for (const ViewType option : {ViewType::Grid, ViewType::List, ViewType::Compact}) {
    // Only a press is sent, at the centre of each option in header coordinates. That is enough for
    // the switch to report its choice.
    const QPoint centre = view.header().optionRect(option).center();
    QMouseEvent click(QEvent::MouseButtonPress, centre, view.header().mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view.header(), &click);
  }
  EXPECT_THAT(chosen, ElementsAre(ViewType::Grid, ViewType::List, ViewType::Compact));
  // The setting is still the starting Compact, because the view only asked for each type.
  EXPECT_EQ(core.settings().view_type, ViewType::Compact);
}

TEST_F(MainViewTest, FollowsTheApplicationsAppearance) {
  type("w");
  const QPoint emptyCanvas(view.width() / 2, view.height() - 60);  // below the rows, above the footer
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark);
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
    // The palette reaches widgets on a later turn of the loop, so the test waits for the house
    // canvas to arrive.
    ASSERT_TRUE(testing::processEventsUntil([&] { return House::surface(view.palette()).canvas == House::surface(dark).canvas; }));
    const QImage image = render(dark ? "typed-w-dark" : "typed-w-light");
    EXPECT_EQ(image.pixelColor(emptyCanvas).rgb(), House::surface(dark).canvas.rgb());
  }
  setAppearance(Appearance::System);
  // This restores the platform palette for later tests in the same process. It is not checked.
  testing::processEventsUntil([&] { return view.palette() == QApplication::palette(); });
}

TEST(CandidateListColumns, AsManyWholeColumnsAsFitAndOneWhenFewerThanTwo) {
  struct Case {
    int width;
    int grid;
    int compact;
  };
  // A width of 0 still gives one column, because fewer than two columns always become one.
  const Case cases[] = {{300, 1, 1}, {379, 1, 1}, {460, 2, 2}, {570, 2, 3}, {600, 2, 3}, {0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CandidateList::columnCount(c.width, CandidateList::kGridColumnWidth), c.grid);
    EXPECT_EQ(CandidateList::columnCount(c.width, CandidateList::kCompactColumnWidth), c.compact);
  }
}

TEST(KeyCapWidth, CellsThreeApartAndNeverNarrowerThanTheMinimum) {
  EXPECT_EQ(KeyCap::width("h"), KeyCap::kMinimumWidth);
  // Seven characters give seven cells of 19 with six gaps of 3, 151 in all. A single character
  // falls back to kMinimumWidth.
  EXPECT_EQ(KeyCap::width("term ls"), 7 * 19 + 6 * 3);
  // Characters, not bytes: "é" is one key.
  EXPECT_EQ(KeyCap::characters(QString::fromUtf8("é1")).size(), 2);
}

}  // namespace
}  // namespace tavelin::app
