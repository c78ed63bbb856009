#pragma once

// What the offscreen timing tools share: waiting for a widget's paint and
// the median of their rounds.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <vector>

namespace tavelin::bench {

// Counts a widget's paints, so a measurement ends when the rows are drawn.
class Paints final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

inline void paintedAfter(Paints& paints, int before) {
  while (paints.count <= before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace tavelin::bench
