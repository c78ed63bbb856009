/*
 * Tests finer details of the typing window's header and list. The header fits the typed keys into
 * the width left of the layout switch and keeps the newest keys behind an ellipsis. The drawing
 * and the accessibility tree both follow that fit: the cells are drawn shortened, but the whole
 * text is announced. The candidate list exposes each row as a named list item, or its empty
 * sentence as its one child. Views are driven through a real session over a temporary core whose
 * runs are recorded, so keys are pressed on the session, not on the widget.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>

#include <tavelin/lib.hpp>

#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"
#include "runtime/SequenceSession.hpp"
#include "ui/CandidateList.hpp"
#include "ui/House.hpp"
#include "ui/KeyCap.hpp"
#include "ui/MainHeader.hpp"
#include "ui/MainView.hpp"

namespace tavelin::app {
namespace {

// Each cell takes kCell plus kGap, and the ellipsis takes one cell of its own. For "abcd" in 3 *
// step, one step goes to the ellipsis and two to keys, so "c" and "d" are shown. At one step only
// the ellipsis fits, so no keys are shown.
TEST(MainHeaderTyped, KeysThatDoNotFitShowTheNewestBehindAnEllipsis) {
  const int step = KeyCap::kCell + KeyCap::kGap;
  struct Case {
    QString typed;
    int width;
    bool elided;
    QStringList keys;
  };
  const Case cases[] = {
      {"abc", 3 * step, false, {"a", "b", "c"}},
      {"abc", 3 * step - KeyCap::kGap, false, {"a", "b", "c"}},  // the last cell needs no gap after it
      {"abcd", 3 * step, true, {"c", "d"}},
      {"abcd", step, true, {}},
      {"", 0, false, {}},
  };
  for (const Case& c : cases) {
    const MainHeader::TypedKeys shown = MainHeader::fitTyped(c.typed, c.width);
    EXPECT_EQ(shown.elided, c.elided) << c.typed.toStdString() << " in " << c.width;
    EXPECT_EQ(shown.keys, c.keys) << c.typed.toStdString() << " in " << c.width;
  }
}

TEST(MainHeaderTyped, ALongTypedTextNeverRunsUnderTheLayoutSwitch) {
  testing::TempCore temp;
  Core& core = *temp.core;
  const std::string keys = "abcdefghijklmnopqrstuvwxyz";
  // The trailing "0" leaves the sequence one key short after all 26 letters, so the whole alphabet
  // stays typed in the header.
  ASSERT_TRUE(core.store().upsert_sequence({new_identifier(), keys + "0", "Long", {KeyAction::Command{"true"}}}));
  // Adopting the stored settings is what lets the session see the new sequence.
  core.adopt(core.store().settings());
  testing::RecordedRuns ran;
  auto session = SequenceSession::make(core, temp.clock, ran.runner());
  MainView view(session, core, {});
  view.resize(400, 300);
  view.show();
  for (const char key : keys) session->press(std::string(1, key));
  ASSERT_EQ(view.header().typed().toStdString(), keys);

  const MainHeader& header = view.header();
  const MainHeader::TypedKeys shown = header.shownTyped();
  ASSERT_TRUE(shown.elided);
  ASSERT_FALSE(shown.keys.isEmpty());
  EXPECT_EQ(shown.keys.back(), "z");
  // This is the right edge of the drawn cells: the shown keys plus one cell for the ellipsis, each
  // a full step, minus the gap after the last cell. It must end at least 8 pixels left of the
  // Compact option, which these tests use as the switch's left edge.
  const int right = header.typedArea().left() + (static_cast<int>(shown.keys.size()) + 1) * (KeyCap::kCell + KeyCap::kGap) -
                    KeyCap::kGap;
  EXPECT_LE(right, header.optionRect(ViewType::Compact).left() - 8);

  // Drawn: amber cells reach close to the switch but never into the space before it.
  const QImage image = view.header().grab().toImage();
  // Only exact amber500 pixels count. A single one in the 8-pixel strip before the switch fails
  // the test.
  bool amberBeforeSwitch = false;
  for (int x = header.optionRect(ViewType::Compact).left() - 8; x < header.optionRect(ViewType::Compact).left(); ++x) {
    for (int y = 0; y < image.height(); ++y) amberBeforeSwitch |= image.pixelColor(x, y).rgb() == House::amber500().rgb();
  }
  EXPECT_FALSE(amberBeforeSwitch);

  // Assistive technology hears the whole typed text, not the shortened one.
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view.header());
  ASSERT_NE(element, nullptr);
  // There are four children. The first carries the typed text and the third is the Grid option,
  // shown as a button.
  ASSERT_EQ(element->childCount(), 4);
  EXPECT_EQ(element->child(0)->text(QAccessible::Name).toStdString(), keys);
  EXPECT_EQ(element->child(2)->text(QAccessible::Name), "Grid");
  EXPECT_EQ(element->child(2)->role(), QAccessible::Button);
}

TEST(CandidateListAccessibility, EachRowIsAnItemNamedByWhatToTypeAndItsName) {
  CandidateList list;
  list.resize(400, 300);
  list.setState({{"h", "Window: Move Left", "window · move left", "window"}, {"l", "Window: Move Right", "", "window"}},
                ViewType::List, QStringLiteral("No sequences yet."));
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->role(), QAccessible::List);
  ASSERT_EQ(element->childCount(), 2);
  EXPECT_EQ(element->child(0)->role(), QAccessible::ListItem);
  // An item's name joins the keys and the description with " · ". The summary and the kind are
  // left out.
  EXPECT_EQ(element->child(0)->text(QAccessible::Name), "h · Window: Move Left");
  EXPECT_EQ(element->child(1)->text(QAccessible::Name), "l · Window: Move Right");

  // With no rows the empty sentence becomes the only child, so the count drops from 2 to 1, not to
  // 0.
  list.setState({}, ViewType::List, QStringLiteral("Nothing starts with x."));
  ASSERT_EQ(element->childCount(), 1);
  EXPECT_EQ(element->child(0)->text(QAccessible::Name), "Nothing starts with x.");
}

}  // namespace
}  // namespace tavelin::app
