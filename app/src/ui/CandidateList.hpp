#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <string_view>
#include <utility>
#include <vector>

#include <tavelin/config.hpp>

#include "ui/AccessibleItems.hpp"
#include "ui/CandidateRows.hpp"

namespace tavelin::app {

// The typing window's list area: the reachable sequences in the chosen
// layout, or one sentence when there are none. Taller than its viewport when
// the rows need it; the scroll area around it scrolls.
class CandidateList final : public QWidget, public AccessibleItems {
 public:
  static constexpr int kGridColumnWidth = 230;
  static constexpr int kCompactColumnWidth = 190;

  explicit CandidateList(QWidget* parent = nullptr);

  // `candidates` is the session's list (see CandidateRows::show); `typed` is
  // what the rows' keys are shown without.
  void setState(const Candidates& candidates, std::string_view typed, ViewType viewType,
                QString emptyText);
  // Rows made elsewhere.
  void setState(std::vector<CandidateRow> rows, ViewType viewType, QString emptyText);
  // The sequences changed: what was made from them is made again.
  void forgetTexts() { rows_.forgetTexts(); }

  const CandidateRows& rows() const { return rows_; }
  ViewType viewType() const { return viewType_; }
  // What the list area says when there are no rows.
  const QString& emptyText() const { return emptyText_; }

  // How many columns a grid of `columnWidth` gets in `width`: as many whole
  // columns as fit, and one when fewer than two do.
  static int columnCount(int width, int columnWidth);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

  // Each row's cell for a list area `width` wide, in the order of the rows.
  std::vector<QRect> cells(int width) const;
  // The rows whose cells meet `area`, as [first, last): in the list and
  // compact layouts found without laying out the others.
  std::pair<std::size_t, std::size_t> rowsMeeting(const QRect& area, int width) const;

  // One item per row (what to type, then its name), or the sentence.
  int accessibleItemCount() const override;
  QAccessible::Role accessibleItemRole(int index) const override;
  QString accessibleItemName(int index) const override;
  QString accessibleItemDescription(int index) const override;
  QRect accessibleItemRect(int index) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void changed(ViewType viewType, QString emptyText);

  CandidateRows rows_;
  ViewType viewType_ = ViewType::Compact;
  QString emptyText_;
};

}  // namespace tavelin::app
