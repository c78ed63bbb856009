#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <string>

#include <tavelin/lib.hpp>

#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"
#include "runtime/SequenceSession.hpp"
#include "ui/CandidateList.hpp"
#include "ui/House.hpp"
#include "ui/KeyCap.hpp"
#include "ui/MainHeader.hpp"
#include "ui/MainView.hpp"
#include "ui/TextBounds.hpp"

namespace tavelin::app {
namespace {

const QString kEllipsis = QStringLiteral("…");

TEST(TextBounds, CutsLongTextsWithoutChangingWhatALineShows) {
  EXPECT_EQ(TextBounds::head(QStringLiteral("short"), 10), "short");
  // A pair is never split: the emoji goes whole or not at all.
  EXPECT_EQ(TextBounds::head(QString::fromUtf8("a\U0001F600b"), 2), "a" + kEllipsis);
  EXPECT_EQ(TextBounds::head(std::string_view("a\U0001F600b"), 3), QString::fromUtf8("a\U0001F600") + kEllipsis);
  EXPECT_EQ(TextBounds::head(std::string(100000, 'x')).size(), TextBounds::kKept + 1);
  EXPECT_EQ(TextBounds::head(std::string("\xC3\xA9\xC3\xA9\xC3\xA9", 6), 2), QString::fromUtf8("éé…"));

  // Long enough to be cut, short enough for Qt to elide whole: both give the
  // same line.
  QString text;
  for (int i = 0; i < 300; ++i) text += QStringLiteral("word%1 ").arg(i);
  const QFontMetrics metrics(House::system(12));
  for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle}) {
    for (const int width : {40, 200, 500}) {
      SCOPED_TRACE(width);
      ASSERT_GT(text.size(), 2 * TextBounds::limitFor(width));
      EXPECT_EQ(TextBounds::elided(text, metrics, mode, width), metrics.elidedText(text, mode, width));
    }
  }
}

// A description of megabytes in a valid file: every layout draws it cut to
// what is visible, and what the list keeps and hands to a screen reader is
// bounded. (The size is kept modest: the store's own work grows with it.)
TEST(LongTexts, TheTypingWindowShowsAHugeDescriptionCutToWhatIsVisible) {
  testing::TempCore temp;
  Core& core = *temp.core;
  const std::string huge = "Open " + std::string(5 * 1024 * 1024, 'x');
  const std::string command = "echo " + std::string(1024 * 1024, 'y');
  const auto changed = core.store().upsert_sequence({new_identifier(), "zz", huge, {KeyAction::Command{command}}});
  ASSERT_TRUE(changed) << changed.error().message;
  core.adopt(*changed);

  testing::RecordedRuns ran;
  const auto session = SequenceSession::make(core, temp.clock, ran.runner());
  MainView view(session, core, [](ViewType) {});
  view.resize(600, 400);
  session->press("z");
  ASSERT_EQ(view.list().rows().size(), 1u);
  const CandidateRow& row = view.list().rows()[0];
  EXPECT_LE(row.description.size(), TextBounds::kKept + 1);
  EXPECT_LE(row.summary.size(), TextBounds::kKept + 1);
  EXPECT_TRUE(row.description.startsWith("Open xxx"));

  for (const ViewType viewType : {ViewType::Compact, ViewType::Grid, ViewType::List}) {
    SCOPED_TRACE(static_cast<int>(viewType));
    const auto set = core.store().set_view_type(viewType);
    ASSERT_TRUE(set);
    core.adopt(*set);
    const QImage image = view.grab().toImage();
    EXPECT_FALSE(image.isNull());
    const CandidateList& list = view.list();
    EXPECT_LT(list.heightForWidth(600), 200) << "one row, at most two lines";
    EXPECT_LT(list.accessibleItemName(0).size(), 1100);
    EXPECT_LT(list.accessibleItemDescription(0).size(), 600);
  }
}

// Keys of a million characters: the cells stop at the cell's edge and the
// width is bounded rather than overflowing.
TEST(LongTexts, AHugeKeyListIsBoundedAndTypedKeysShowTheNewest) {
  const QString keys(1000000, QLatin1Char('k'));
  EXPECT_EQ(KeyCap::width(keys), KeyCap::kMostCells * KeyCap::kCell + (KeyCap::kMostCells - 1) * KeyCap::kGap);
  EXPECT_EQ(KeyCap::count(QString::fromUtf8("a\U0001F600b")), 3);

  CandidateList list;
  list.resize(600, 400);
  for (const ViewType viewType : {ViewType::Compact, ViewType::Grid, ViewType::List}) {
    list.setState({{keys, QStringLiteral("Keys"), QStringLiteral("summary"), QStringLiteral("command")}}, viewType,
                  {});
    EXPECT_FALSE(list.grab().toImage().isNull());
  }

  QString typed = QString(5000, QLatin1Char('a')) + QStringLiteral("xyz");
  const MainHeader::TypedKeys shown = MainHeader::fitTyped(typed, 4 * (KeyCap::kCell + KeyCap::kGap));
  EXPECT_TRUE(shown.elided);
  EXPECT_EQ(shown.keys, (QStringList{"x", "y", "z"}));
}

}  // namespace
}  // namespace tavelin::app
