/*
 * Paints the footer row on the card colour under a hairline: the status label at the left, the
 * count at the right, and the message between them, elided in the middle. setState stores the
 * status, message and count. It repaints and notifies accessibility only when one of them differs.
 * The accessible items follow what is painted: the status word, the message only when it isn't
 * empty, and the count.
 */
#include "ui/MainFooter.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/QtText.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/TextBounds.hpp"

namespace tavelin::app {
namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 8;
constexpr int kSpacing = 10;
constexpr int kRowHeight = 15;

}  // namespace

MainFooter::MainFooter(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  HouseAccessibility::setRole(*this, QAccessible::StatusBar);
}

QString MainFooter::accessibleItemName(int index) const {
  if (index == 0) {
    const std::string_view word = statusWord(status_);
    return qtText(word);
  }
  // With an empty message there are only two items, so index 1 falls through to the count.
  if (index == 1 && !message_.isEmpty()) return message_;
  return QString::number(count_);
}

void MainFooter::setState(Status status, const QString& message, int count) {
  // An unchanged state returns before any repaint or accessibility notice.
  if (status == status_ && message == message_ && count == count_) return;
  status_ = status;
  message_ = message;
  count_ = count;
  update();
  HouseAccessibility::itemsChanged(*this);
}

// The rule along the top is the divider above the footer.
QSize MainFooter::sizeHint() const { return {360, 1 + 2 * kPaddingY + kRowHeight}; }

void MainFooter::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.fillRect(rect(), s.card);
  painter.fillRect(QRect(0, 0, width(), 1), s.line);

  // The row starts below the 1-pixel rule and the top padding.
  const QRect row(kPaddingX, 1 + kPaddingY, width() - 2 * kPaddingX, height() - 1 - 2 * kPaddingY);
  const QFont mono = House::mono(11);

  // The count, right-aligned; the status on the left; the message between.
  const QString count = QString::number(count_);
  const int countWidth = QFontMetrics(mono).horizontalAdvance(count);
  painter.setFont(mono);
  painter.setPen(s.dim);
  painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, count);

  const int statusWidth = StatusLabel::paint(painter, row, status_, s);
  if (!message_.isEmpty()) {
    const QFont font = House::system(11);
    const int left = row.left() + statusWidth + kSpacing;
    // The message runs from kSpacing after the status up to 8 short of the count. On a 360-wide
    // footer the row spans 16..343; with a status 60 wide and a count 20 wide, left is 86 and
    // available is 344 − 20 − 8 − 86 = 230.
    const int available = row.right() + 1 - countWidth - 8 - left;
    // When no room is left, the message is skipped entirely.
    if (available > 0) {
      painter.setFont(font);
      painter.setPen(s.dim);
      painter.drawText(QRect(left, row.top(), available, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       TextBounds::elided(message_, QFontMetrics(font), Qt::ElideMiddle, available));
    }
  }
}

}  // namespace tavelin::app
