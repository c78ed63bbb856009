#include "ui/CandidateList.hpp"

#include <QPaintEvent>
#include <QPainter>

#include "ui/CandidateLayouts.hpp"
#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/TextBounds.hpp"

namespace tavelin::app {
namespace {

constexpr qsizetype kAccessibleLength = 500;

}  // namespace

CandidateList::CandidateList(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  HouseAccessibility::setRole(*this, QAccessible::List);
}

void CandidateList::setState(const Candidates& candidates, std::string_view typed, ViewType viewType,
                             QString emptyText) {
  rows_.show(candidates, typed);
  changed(viewType, std::move(emptyText));
}

void CandidateList::setState(std::vector<CandidateRow> rows, ViewType viewType, QString emptyText) {
  rows_.show(std::move(rows));
  changed(viewType, std::move(emptyText));
}

void CandidateList::changed(ViewType viewType, QString emptyText) {
  viewType_ = viewType;
  emptyText_ = std::move(emptyText);
  updateGeometry();
  update();
  HouseAccessibility::itemsChanged(*this);
}

void CandidateList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A change while the window was hidden asked its scroll area for no new
  // layout (Qt only asks a visible parent): ask now, or an emptied list keeps
  // its old height, with a scroll bar over blank rows where its sentence
  // should be.
  updateGeometry();
}

int CandidateList::columnCount(int width, int columnWidth) {
  const int n = columnWidth > 0 ? width / columnWidth : 1;
  return n < 2 ? 1 : n;
}

std::vector<QRect> CandidateList::cells(int width) const { return CandidateLayout::of(viewType_).cells(rows_, width); }

std::pair<std::size_t, std::size_t> CandidateList::rowsMeeting(const QRect& area, int width) const {
  return CandidateLayout::of(viewType_).rowsMeeting(rows_, area, width);
}

int CandidateList::heightForWidth(int width) const {
  return rows_.empty() ? 0 : CandidateLayout::of(viewType_).heightForWidth(rows_, width);
}

QSize CandidateList::sizeHint() const { return {360, heightForWidth(360)}; }

void CandidateList::paintEvent(QPaintEvent* event) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.fillRect(rect(), s.canvas);

  if (rows_.empty()) {
    painter.setFont(House::system(11));
    painter.setPen(s.dim);
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
    return;
  }

  // Only the rows in view: a long list is mostly scrolled out of it.
  const CandidateLayout& layout = CandidateLayout::of(viewType_);
  const auto [first, last] = layout.rowsMeeting(rows_, event->rect(), width());
  const std::vector<QRect> cells = layout.cellsOf(rows_, first, last, width());
  for (std::size_t i = first; i < last; ++i) {
    const QRect& cell = cells[i - first];
    if (!cell.intersects(event->rect())) continue;
    // A key list too long for its cell is cut there rather than drawn over
    // the next one.
    painter.save();
    painter.setClipRect(cell);
    layout.paint(painter, rows_[i], cell, s, palette());
    painter.restore();
  }
}

int CandidateList::accessibleItemCount() const { return rows_.empty() ? 1 : static_cast<int>(rows_.size()); }

QAccessible::Role CandidateList::accessibleItemRole(int) const {
  return rows_.empty() ? QAccessible::StaticText : QAccessible::ListItem;
}

QString CandidateList::accessibleItemName(int index) const {
  if (rows_.empty()) return emptyText_;
  const CandidateRow& row = rows_[static_cast<std::size_t>(index)];
  // A screen reader reads a name whole: a few sentences' worth is enough.
  return TextBounds::head(row.keys, kAccessibleLength) + QStringLiteral(" · ") +
         TextBounds::head(row.description, kAccessibleLength);
}

QString CandidateList::accessibleItemDescription(int index) const {
  if (rows_.empty()) return {};
  return TextBounds::head(rows_[static_cast<std::size_t>(index)].summary, kAccessibleLength);
}

QRect CandidateList::accessibleItemRect(int index) const {
  if (rows_.empty()) return rect();
  return CandidateLayout::of(viewType_).cell(rows_, static_cast<std::size_t>(index), width());
}

}  // namespace tavelin::app
