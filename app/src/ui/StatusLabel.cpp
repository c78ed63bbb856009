#include "ui/StatusLabel.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"

namespace tavelin::app {

StatusLabel::StatusLabel(Status status, QWidget* parent) : QWidget(parent), status_(status) {
  HouseAccessibility::setRole(*this, QAccessible::StaticText);
  setFont(House::mono(11));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text());
}

QString StatusLabel::text() const {
  const std::string_view word = statusWord(status_);
  return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

void StatusLabel::setStatus(Status status) {
  if (status == status_) return;
  status_ = status;
  setAccessibleName(text());
  updateGeometry();
  update();
}

QSize StatusLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {kDot + kGap + metrics.horizontalAdvance(text()) + 1, std::max(kDot, metrics.height())};
}

void StatusLabel::paintEvent(QPaintEvent*) {
  const QColor ink = House::statusColor(status_, House::surface(palette()));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawEllipse(QRectF(0, (height() - kDot) / 2.0, kDot, kDot));
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(rect().adjusted(kDot + kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tavelin::app
