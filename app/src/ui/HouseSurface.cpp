#include "ui/HouseSurface.hpp"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "ui/House.hpp"

namespace tavelin::app {
namespace {

// Paints the canvas under the view each time it is drawn, so the colour is
// the one of the appearance at that moment.
class CanvasPainter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == parent()) {
      auto* view = static_cast<QWidget*>(watched);
      QPainter painter(view);
      painter.fillRect(view->rect(), House::surface(view->palette()).canvas);
    }
    return false;
  }
};

}  // namespace

void houseSurface(QWidget& view) {
  view.setAutoFillBackground(false);
  view.setAttribute(Qt::WA_OpaquePaintEvent, false);
  view.installEventFilter(new CanvasPainter(&view));
  QPalette tint = view.palette();
  tint.setColor(QPalette::Highlight, House::amber500());
  tint.setColor(QPalette::HighlightedText, House::onAmber());
  view.setPalette(tint);
}

}  // namespace tavelin::app
