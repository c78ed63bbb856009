/*
 * Draws the Terminal tab's list as a card inside a margin kept for a drop ring. A separate overlay
 * sized to the card paints the hairline edge above the rows. A drag carrying URLs only reports
 * targeting through the actions; the look changes once the owner calls setTargeted back, which
 * repaints both the ring and the edge. A drop turns each URL into a path or URL string and lets
 * the drop action accept or refuse it.
 */
#include "ui/settings/TerminalList.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/House.hpp"

namespace tavelin::app {
namespace {

// The card's edge, drawn over the rows so their backgrounds do not cover it.
class ListEdge final : public QWidget {
 public:
  explicit ListEdge(const TerminalList& list, QWidget* parent) : QWidget(parent), list_(list) {
    // Clicks and hovers pass through the overlay to the rows beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(list_.targeted() ? House::amber300() : House::surface(palette()).line, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-wide stroke on pixel centres, so it is not clipped at the
    // widget's border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), TerminalList::kRadius,
                            TerminalList::kRadius);
  }

 private:
  const TerminalList& list_;
};

}  // namespace

// The edge is a child but not in the rows' layout, so only resizeEvent places it.
TerminalList::TerminalList(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), rows_(new QVBoxLayout(this)), edge_(new ListEdge(*this, this)) {
  setAcceptDrops(true);
  // The rows fill the card, inside the ring's room: the contents rect.
  setContentsMargins(kRingRoom, kRingRoom, kRingRoom, kRingRoom);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  setAccessibleName(QStringLiteral("Terminals"));
}

// Rows added after the edge stack above it, so it must be raised again once they are in.
void TerminalList::raiseEdge() { edge_->raise(); }

void TerminalList::setTargeted(bool targeted) {
  targeted_ = targeted;
  update();
  // The edge is its own widget and needs its own repaint to change colour.
  edge_->update();
}

QRect TerminalList::card() const { return contentsRect(); }

void TerminalList::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  House::paintCard(painter, QRectF(card()), kRadius, s.card);
  if (targeted_) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A 2-wide ring, 2 outside the card, its corners following the card's.
    painter.setPen(QPen(s.amberText, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(card()).adjusted(-2, -2, 2, 2), kRadius + 2, kRadius + 2);
  }
}

// With 4 of ring room, a 300×200 list puts the edge at (4,4), 292×192.
void TerminalList::resizeEvent(QResizeEvent*) { edge_->setGeometry(card()); }

void TerminalList::dragEnterEvent(QDragEnterEvent* event) {
  // A drag without URLs stays unaccepted, so no targeting and no drop follow.
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  actions_.setTargeted(true);
}

void TerminalList::dragLeaveEvent(QDragLeaveEvent*) { actions_.setTargeted(false); }

void TerminalList::dropEvent(QDropEvent* event) {
  // Targeting is cleared before the drop is judged, whether it is then accepted or refused.
  actions_.setTargeted(false);
  std::vector<std::string> items;
  for (const QUrl& url : event->mimeData()->urls()) {
    items.push_back((url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString());
  }
  if (actions_.drop(items)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

}  // namespace tavelin::app
