/*
 * Measures and paints key sequences as square cells, counting in code points so a surrogate pair
 * makes one cell. characters splits a string into at most a given number of keys, and count counts
 * them without building a list. The widths come from the count, capped at kMostCells. paint draws
 * the first key as an amber cell and the rest as dim text, stepping kCell + kGap each time.
 */
#include "ui/KeyCap.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace tavelin::app {

QStringList KeyCap::characters(const QString& keys, qsizetype most) {
  QStringList out;
  for (qsizetype i = 0; i < keys.size() && out.size() < most; ++i) {
    // A high surrogate joins the next unit only when a low surrogate follows, and a lone surrogate
    // becomes a key by itself.
    const bool pair = keys.at(i).isHighSurrogate() && i + 1 < keys.size() && keys.at(i + 1).isLowSurrogate();
    out.push_back(keys.mid(i, pair ? 2 : 1));
    if (pair) ++i;
  }
  return out;
}

qsizetype KeyCap::count(const QString& keys) {
  qsizetype pairs = 0;
  for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
    if (keys.at(i).isHighSurrogate() && keys.at(i + 1).isLowSurrogate()) {
      ++pairs;
      ++i;
    }
  }
  // Each pair found takes one off the UTF-16 length, so "a" plus one pair gives 3 − 1 = 2.
  return keys.size() - pairs;
}

int KeyCap::cellsWidth(const QString& keys) {
  const qsizetype count = std::min(KeyCap::count(keys), kMostCells);
  // Three keys take 3 × 19 + 2 × 3 = 63. An empty string takes 0, so width falls back to
  // kMinimumWidth.
  return count == 0 ? 0 : static_cast<int>(count) * kCell + static_cast<int>(count - 1) * kGap;
}

int KeyCap::width(const QString& keys) { return std::max(kMinimumWidth, cellsWidth(keys)); }

void KeyCap::paint(QPainter& painter, QPoint origin, const QString& keys, const House::Surface& surface,
                   int maxWidth) {
  // Each cell after the first needs 22 more. A maxWidth of 0 gives (0 + 3) / 22 + 1 = 1 cell, and
  // a maxWidth of 22 gives 25 / 22 + 1 = 2 cells, at 0 and 22.
  const qsizetype shown = std::max(0, maxWidth + kGap) / (kCell + kGap) + 1;
  QPoint at = origin;
  bool first = true;
  for (const QString& key : characters(keys, shown)) {
    if (first) {
      paintAmberCell(painter, at, key);
    } else {
      paintDimCell(painter, at, key, surface);
    }
    first = false;
    at.rx() += kCell + kGap;
  }
}

void KeyCap::paintAmberCell(QPainter& painter, QPoint origin, const QString& key) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath cell;
  cell.addRoundedRect(QRectF(origin, QSizeF(kCell, kCell)), 6, 6);
  painter.fillPath(cell, House::amber500());
  painter.setPen(House::onAmber());
  painter.setFont(House::mono(12, true));
  painter.drawText(QRect(origin, QSize(kCell, kCell)), Qt::AlignCenter, key);
  painter.restore();
}

void KeyCap::paintDimCell(QPainter& painter, QPoint origin, const QString& key, const House::Surface& surface) {
  painter.save();
  painter.setPen(surface.dim);
  painter.setFont(House::mono(12));
  painter.drawText(QRect(origin, QSize(kCell, kCell)), Qt::AlignCenter, key);
  painter.restore();
}

}  // namespace tavelin::app
