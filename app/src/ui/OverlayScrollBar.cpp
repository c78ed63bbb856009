/*
 * Lays a vertical scroll bar as a child over the right edge of a scroll area and keeps it in step
 * with the area's own bar, which is set never to show. Values pass both ways through valueChanged.
 * follow copies the range, steps and visibility, and place sets the geometry, both again on each
 * resize or layout request of the area.
 */
#include "ui/OverlayScrollBar.hpp"

#include <QAbstractScrollArea>
#include <QEvent>

namespace tavelin::app {

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea& area) : QScrollBar(Qt::Vertical, &area), area_(area) {
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScrollBar* own = area.verticalScrollBar();
  QObject::connect(own, &QScrollBar::rangeChanged, this, [this] { follow(); });
  // The links run both ways without looping, because setValue emits valueChanged only when the
  // value changes.
  QObject::connect(own, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
  QObject::connect(this, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
  area.installEventFilter(this);
  follow();
  place();
}

void OverlayScrollBar::follow() {
  const QScrollBar* own = area_.verticalScrollBar();
  setRange(own->minimum(), own->maximum());
  setPageStep(own->pageStep());
  setSingleStep(own->singleStep());
  setValue(own->value());
  setVisible(own->maximum() > own->minimum());
  raise();
}

void OverlayScrollBar::place() {
  const int extent = sizeHint().width();
  setGeometry(area_.width() - extent, 0, extent, area_.height());
  raise();
}

bool OverlayScrollBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &area_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    place();
    follow();
  }
  return QScrollBar::eventFilter(watched, event);
}

}  // namespace tavelin::app
