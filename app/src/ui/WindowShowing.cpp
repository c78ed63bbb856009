/*
 * Centres windows on their screen and asks the desktop to activate a window once it is exposed.
 * ActivationOnExpose filters the window's native handle for Expose events. request sets a pending
 * flag, and either an already-exposed window or the next Expose turns that flag into one call of
 * the activate callback.
 */
#include "ui/WindowShowing.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tavelin::app {

void centerOnScreen(QWidget& window) {
  QScreen* on = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!on) return;
  const QRect area = on->availableGeometry();
  // Integer halving: a 1920-wide area and an 801-wide window give an x offset of 559.
  window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

ActivationOnExpose::ActivationOnExpose(QWidget& window, std::function<void(std::uint64_t)> activate)
    : QObject(&window), window_(window), activate_(std::move(activate)) {
  // Expose is delivered to the QWindow, not the widget, so the filter goes on the handle.
  window_.windowHandle()->installEventFilter(this);
}

void ActivationOnExpose::request() {
  pending_ = true;
  // Already mapped (shown again while up): no expose will come to wait for.
  if (window_.windowHandle()->isExposed()) activateNow();
}

void ActivationOnExpose::activateNow() {
  pending_ = false;
  // The flag clears first, so each request leads to at most one call.
  if (!window_.isActiveWindow() && activate_) activate_(static_cast<std::uint64_t>(window_.winId()));
}

bool ActivationOnExpose::eventFilter(QObject* watched, QEvent* event) {
  if (pending_ && watched == window_.windowHandle() && event->type() == QEvent::Expose &&
      window_.windowHandle()->isExposed()) {
    activateNow();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavelin::app
