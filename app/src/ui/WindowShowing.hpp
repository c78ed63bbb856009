#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class QWidget;

namespace tavelin::app {

// Places `window` in the middle of the free area of its screen (the primary
// one before it has any).
void centerOnScreen(QWidget& window);

// A window brought up by the user asks the desktop for the keys itself once
// it is mapped: Qt's own request can be refused as focus stealing, leaving
// them in the window behind. The request waits for the expose that says the
// window is on screen; a window already there asks at once.
class ActivationOnExpose final : public QObject {
 public:
  // Asks `activate` for the native window; `window` must have been created
  // and owns this.
  ActivationOnExpose(QWidget& window, std::function<void(std::uint64_t nativeWindow)> activate);

  // Once mapped, or now when it is. A window that has the keys asks nothing.
  void request();
  // The window got the keys, or went: nothing is asked.
  void cancel() { pending_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void activateNow();

  QWidget& window_;
  std::function<void(std::uint64_t)> activate_;
  bool pending_ = false;
};

}  // namespace tavelin::app
