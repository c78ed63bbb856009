#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <cstddef>
#include <utility>
#include <vector>

#include <tavelin/config.hpp>

#include "ui/CandidateRows.hpp"
#include "ui/House.hpp"

namespace tavelin::app {

// Where the typing window's rows go and how one is drawn, for one layout.
// The layouts keep no state: the list hands them its rows each time.
class CandidateLayout {
 public:
  virtual ~CandidateLayout() = default;

  // The layout for `viewType`; it lives as long as the program.
  static const CandidateLayout& of(ViewType viewType);

  // Each row's cell for a list area `width` wide, in the order of the rows.
  std::vector<QRect> cells(const CandidateRows& rows, int width) const { return cellsOf(rows, 0, rows.size(), width); }
  // The cells of the rows [first, last).
  virtual std::vector<QRect> cellsOf(const CandidateRows& rows, std::size_t first, std::size_t last, int width) const;
  // The cell of one row.
  virtual QRect cell(const CandidateRows& rows, std::size_t index, int width) const = 0;
  // The rows whose cells meet `area`, as [first, last).
  virtual std::pair<std::size_t, std::size_t> rowsMeeting(const CandidateRows& rows, const QRect& area,
                                                          int width) const = 0;
  // The height all rows need, for a list that has some.
  virtual int heightForWidth(const CandidateRows& rows, int width) const = 0;
  virtual void paint(QPainter& painter, const CandidateRow& row, const QRect& cell, const House::Surface& surface,
                     const QPalette& palette) const = 0;

 protected:
  CandidateLayout() = default;
};

}  // namespace tavelin::app
