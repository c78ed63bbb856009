#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

namespace tavelin::app {

// A thin vertical scroll bar drawn over the right edge of a scroll area's
// content instead of beside it, so rows run the full width under it. It
// follows and drives the area's own (hidden) vertical scroll bar.
class OverlayScrollBar final : public QScrollBar {
 public:
  explicit OverlayScrollBar(QAbstractScrollArea& area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  void follow();

  QAbstractScrollArea& area_;
};

}  // namespace tavelin::app
