#include <gtest/gtest.h>

#include <QRect>
#include <string>
#include <vector>

#include <tavelin/action.hpp>

#include "ui/CandidateList.hpp"
#include "ui/CandidateRows.hpp"

namespace tavelin::app {
namespace {

KeySequence sequence(std::string id, std::string keys, std::string description, KeyAction action) {
  return {std::move(id), std::move(keys), std::move(description), std::move(action)};
}

// What the list showed when every row was made at once.
CandidateRow madeAtOnce(const KeySequence& s, std::string_view typed) {
  const std::string_view keys(s.keys);
  const std::string remaining(keys.starts_with(typed) ? keys.substr(typed.size()) : keys);
  return {QString::fromStdString(remaining), QString::fromStdString(s.description),
          QString::fromStdString(action_summary(s.action)), QString::fromStdString(action_kind(s.action))};
}

TEST(CandidateRows, RowsMadeOnDemandMatchRowsMadeAtOnceAsTheTypedTextGrowsAndShrinks) {
  const std::vector<KeySequence> all{
      sequence("1", "gm", "Mail", {KeyAction::Command{"mail"}}),
      sequence("2", "gw", "Left", {KeyAction::Window{WindowAction::MoveLeft}}),
      sequence("3", "tx", "Term", {KeyAction::TerminalCommand{"top"}}),
  };
  CandidateRows rows;
  // Typed text growing, then Delete taking it back, then a list the typed
  // text does not start (a fired sequence's rows shown whole).
  const struct {
    std::vector<KeySequence> listed;
    std::string typed;
  } steps[] = {{all, ""}, {{all[0], all[1]}, "g"}, {{all[1]}, "gw"}, {{all[0], all[1]}, "g"}, {all, ""}, {{all[2]}, "g"}};
  for (const auto& step : steps) {
    rows.show(step.listed, step.typed);
    ASSERT_EQ(rows.size(), step.listed.size()) << step.typed;
    std::size_t i = 0;
    for (const CandidateRow& row : rows) EXPECT_EQ(row, madeAtOnce(step.listed[i++], step.typed)) << step.typed;
    EXPECT_EQ(i, step.listed.size());
  }
}

TEST(CandidateRows, TextsAreMadeAgainOnlyOnceTheSequencesAreForgotten) {
  std::vector<KeySequence> listed{sequence("1", "gm", "Mail", {KeyAction::Command{"mail"}})};
  CandidateRows rows;
  rows.show(listed, "");
  EXPECT_EQ(rows[0].description, "Mail");
  std::vector<KeySequence> renamed{sequence("1", "gm", "Post", {KeyAction::Command{"mail"}})};
  rows.show(renamed, "");
  EXPECT_EQ(rows[0].description, "Mail");  // kept across keys while the sequences stand
  rows.forgetTexts();
  rows.show(renamed, "");
  EXPECT_EQ(rows[0].description, "Post");
}

// The rows painted for an area are exactly those whose cells meet it, in
// every layout, scrolled or not.
TEST(CandidateListRows, RowsMeetingAnAreaAreThoseWhoseCellsMeetIt) {
  std::vector<KeySequence> listed;
  for (int i = 0; i < 200; ++i) {
    listed.push_back(sequence(std::to_string(i), "k" + std::to_string(i), "Row " + std::to_string(i),
                              {KeyAction::Command{"true"}}));
  }
  CandidateList list;
  for (const ViewType viewType : {ViewType::Compact, ViewType::List, ViewType::Grid}) {
    list.setState(listed, "", viewType, {});
    for (const int width : {300, 600, 1000}) {
      const auto cells = list.cells(width);
      for (const QRect area : {QRect(0, 0, width, 400), QRect(0, 0, width, 1), QRect(0, 1234, width, 300),
                               QRect(10, 5000, 50, 37), QRect(0, 1000000, width, 10)}) {
        std::size_t first = cells.size(), last = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          if (cells[i].intersects(area)) {
            first = std::min(first, i);
            last = i + 1;
          }
        }
        const auto met = list.rowsMeeting(area, width);
        // Every cell meeting the area is in the range, and the range holds
        // at most one line's worth more.
        if (first < last) {
          EXPECT_LE(met.first, first) << static_cast<int>(viewType) << " " << width;
          EXPECT_GE(met.second, last) << static_cast<int>(viewType) << " " << width;
        }
        EXPECT_LE(met.second - std::min(met.second, met.first), (last > first ? last - first : 0) + 10)
            << static_cast<int>(viewType) << " " << width;
      }
    }
  }
}

}  // namespace
}  // namespace tavelin::app
