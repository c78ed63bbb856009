/*
 * Draws the maker's line as one link button: a hand-sign shape, then the text `lineText` builds
 * from the maker's name, the year and an optional version. The constructor sets the accessible
 * role first, then the text, font, tooltip and spoken name, and wires a click to the given
 * `openURL` callback with the maker's site. `sizeHint` and `paintEvent` share `kSign`, `kGap` and
 * `kRingRoom`, so the painted sign and text fit inside the hinted size.
 */
#include "ui/Colophon.hpp"

#include <QDate>
#include <QFontMetrics>
#include <QPainter>

#include "ui/Brand.hpp"
#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/Shaka.hpp"

namespace tavelin::app {
namespace {

// Side of the square the sign is drawn in; `kGap` is the space between it and the text.
constexpr int kSign = 14;
constexpr int kGap = 5;

// Read once per run.
int thisYear() {
  // A function-local static: the first call fixes the year for the rest of the run.
  static const int year = QDate::currentDate().year();
  return year;
}

}  // namespace

QString Colophon::lineText(const std::optional<QString>& version) {
  QString text = QString::fromUtf8(brand::kMakerName) + QStringLiteral(" © ") + QString::number(thisYear());
  // With a version, " · v" and the version are appended; without one, the line ends at the year.
  if (version) text += QStringLiteral(" · v") + *version;
  return text;
}

Colophon::Colophon(std::optional<QString> version, std::function<void(const std::string&)> openURL, QWidget* parent)
    : LinkButton(parent) {
  // Before anything that announces a change, which would fix the element's kind.
  HouseAccessibility::setRole(*this, QAccessible::Link);
  setText(lineText(version));
  setFont(House::system(11));
  setToolTip(QString::fromUtf8(brand::kMakerDomain));
  const QString maker = QString::fromUtf8(brand::kMakerName);
  // The spoken name leaves out the © and the year of the painted line.
  setAccessibleName(version ? maker + QStringLiteral(", version ") + *version : maker);
  QObject::connect(this, &QAbstractButton::clicked, this, [openURL = std::move(openURL)] {
    // An empty callback makes a click do nothing.
    if (openURL) openURL(brand::kMakerSite);
  });
}

QSize Colophon::sizeHint() const {
  const QFontMetrics metrics(font());
  // Width is the sign, the gap, the text's advance, one more pixel and ring room on both sides;
  // height is the taller of sign and text line, plus ring room.
  return {kSign + kGap + metrics.horizontalAdvance(text()) + 1 + 2 * kRingRoom,
          std::max(kSign, metrics.height()) + 2 * kRingRoom};
}

void Colophon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintFocus(painter, 4);
  const QColor colour = ink();
  // Centred in floating point: a height of 30 puts the sign's top at 8.
  painter.fillPath(Shaka::shape(QRectF(kRingRoom, (height() - kSign) / 2.0, kSign, kSign)), colour);
  painter.setPen(colour);
  painter.setFont(font());
  painter.drawText(rect().adjusted(kRingRoom + kSign + kGap, 0, -kRingRoom, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tavelin::app
