/*
 * Draws a status as a small dot followed by its word, either as a widget or inside rows that other
 * views paint themselves. The static paint does all the drawing from a status and a surface.
 * paintEvent hands it the widget's own rect, status and palette, so both uses look the same.
 * sizeHint measures the same dot, gap and word.
 */
#include "ui/StatusLabel.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/QtText.hpp"

namespace tavelin::app {

StatusLabel::StatusLabel(Status status, QWidget* parent) : QWidget(parent), status_(status) {
  HouseAccessibility::setRole(*this, QAccessible::StaticText);
  setFont(House::mono(11));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text());
}

QString StatusLabel::text() const {
  const std::string_view word = statusWord(status_);
  return qtText(word);
}

void StatusLabel::setStatus(Status status) {
  // An unchanged status returns before touching the accessible name, the geometry or the repaint.
  if (status == status_) return;
  status_ = status;
  setAccessibleName(text());
  // The new word may have a different width, so the layout must ask sizeHint again.
  updateGeometry();
  update();
}

QSize StatusLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  // The +1 matches the one-pixel slack that paint gives the text rect. For example, a 40-pixel
  // word needs 7 + 6 + 40 + 1 = 54.
  return {kDot + kGap + metrics.horizontalAdvance(text()) + 1, std::max(kDot, metrics.height())};
}

int StatusLabel::paint(QPainter& painter, const QRect& row, Status status, const House::Surface& surface) {
  const QColor ink = House::statusColor(status, surface);
  const std::string_view word = statusWord(status);
  const QString text = qtText(word);
  const QFont font = House::mono(11);
  const int textWidth = QFontMetrics(font).horizontalAdvance(text);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  // The dot's top is the row top plus half the spare height; a 20-high row puts it at 6.5.
  painter.drawEllipse(QRectF(row.left(), row.top() + (row.height() - kDot) / 2.0, kDot, kDot));
  painter.setPen(ink);
  painter.setFont(font);
  painter.drawText(QRect(row.left() + kDot + kGap, row.top(), textWidth + 1, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
  painter.restore();
  // The returned width leaves out the text rect's one-pixel slack.
  return kDot + kGap + textWidth;
}

void StatusLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, rect(), status_, House::surface(palette()));
}

}  // namespace tavelin::app
