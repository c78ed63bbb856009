#include "ui/QtTypingWindow.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <memory>

#include "ui/HouseAccessibility.hpp"
#include "ui/WindowChrome.hpp"
#include "ui/WindowShowing.hpp"

namespace tavelin::app {
namespace {

// A borderless window is kept from the window manager, which would only add
// a frame. Mapping it is then the X server's work alone, so a showing waits
// for no other program; it appears over whatever workspace is in view and
// beside a full-screen window, where a managed window is kept below; and it
// takes the keys itself.
Qt::WindowFlags flagsFor(const TypingWindowStyle& style) {
  Qt::WindowFlags flags = Qt::Tool;
  if (style.borderless) flags |= Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
  if (style.floating) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

int pixels(double points) { return std::max(1, static_cast<int>(std::lround(points))); }

}  // namespace

QtTypingWindow::QtTypingWindow(QWidget* view, WindowSize contentSize, const TypingWindowStyle& style,
                               TypingWindowEvents events, Desktop desktop)
    : QWidget(nullptr, flagsFor(style)), style_(style), events_(std::move(events)), desktop_(std::move(desktop)) {
  // A main window is read as a frame, not as a filler inside one; set
  // before anything that announces a change, which would fix its kind.
  HouseAccessibility::setRole(*this, QAccessible::Window);
  setWindowTitle(QString::fromLatin1(kTitle));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view);
  if (style.borderless && style.cornerRadius > 0) {
    // An ARGB window, so a compositing manager can show the soft corners and
    // the shadow; without one the window's shape does the corners.
    setAttribute(Qt::WA_TranslucentBackground);
    chrome_ = new WindowChrome(*view, style.cornerRadius);
  }
  setContentSize(contentSize);
  // Qt activates a window once it is mapped. A managed window also asks the
  // window manager itself then, since this window is always brought up by
  // the user (a chord, a menu) and a focus-stealing rule must not keep the
  // keys in the window behind.
  create();
  windowHandle()->installEventFilter(this);
  activation_ = new ActivationOnExpose(*this, [this](std::uint64_t nativeWindow) {
    if (managed() && desktop_.activate) desktop_.activate(nativeWindow);
  });
  applyChrome((desktop_.compositing && desktop_.compositing()));
  invalidateFrame();
  if (desktop_.stage && desktop_.stage->watchFocusLost) {
    desktop_.stage->watchFocusLost([this] {
      if (!staged_) return;
      wasActive_ = false;
      if (events_.didResignKey) events_.didResignKey(*this);
    });
  }
}

void QtTypingWindow::scheduleFrame(std::chrono::milliseconds after) {
  if (!desktop_.setBackground || framePending_) return;
  framePending_ = true;
  QTimer::singleShot(after, this, [this] { drawFrame(); });
}

void QtTypingWindow::invalidateFrame() {
  frameStale_ = true;
  scheduleFrame();
}

void QtTypingWindow::drawFrame() {
  framePending_ = false;
  // A visible window paints itself; the frame is for the next showing.
  if (QWidget::isVisible() || !desktop_.setBackground) return;
  std::string look = look_ ? look_() : std::string();
  // Typing and Escape usually end where the last frame began: the frame
  // standing is that frame.
  if (look_ && !frameStale_ && look == drawnLook_) return;
  desktop_.setBackground(static_cast<std::uint64_t>(winId()), grab().toImage());
  drawnLook_ = std::move(look);
  frameStale_ = false;
  ++framesDrawn_;
}

void QtTypingWindow::applyChrome(bool composited) {
  if (!chrome_) return;
  composited_ = composited;
  chrome_->setComposited(composited);
  // The content stays where it was placed; the room grows or shrinks around it.
  const QMargins before = layout()->contentsMargins();
  const QMargins after = composited ? WindowChrome::shadowMargins() : QMargins();
  layout()->setContentsMargins(after);
  setContentSize(contentSize_);
  if (before != after) move(pos() + QPoint(before.left() - after.left(), before.top() - after.top()));
  updateShape();
}

void QtTypingWindow::updateShape() {
  if (!chrome_ || composited_) {
    clearMask();
    return;
  }
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), style_.cornerRadius, style_.cornerRadius);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QtTypingWindow::~QtTypingWindow() = default;

bool QtTypingWindow::isVisible() const { return desktop_.stage ? staged_ : QWidget::isVisible(); }

// The window is the content and the room its shadow takes, if any.
void QtTypingWindow::setContentSize(WindowSize size) {
  contentSize_ = size;
  const QMargins room = layout()->contentsMargins();
  setFixedSize(pixels(size.width) + room.left() + room.right(), pixels(size.height) + room.top() + room.bottom());
  invalidateFrame();
}

void QtTypingWindow::center() {
  if (desktop_.stage) return desktop_.stage->center();
  centerOnScreen(*this);
}

void QtTypingWindow::makeKeyAndOrderFront() {
  if (desktop_.stage) {
    // Out already when the chord brought it; from the tray it is asked for.
    if (!staged_ && !comingOut_) desktop_.stage->present();
    staged_ = true;
    showPending_ = true;
    reportShown();
    return;
  }
  const bool wasHidden = !QWidget::isVisible();
  showPending_ = true;
  show();
  raise();
  activateWindow();
  // Whether a compositing manager runs is asked once the window is on its
  // way: the answer seldom changes, and when it does the edge is redone in
  // view.
  if (wasHidden && chrome_) {
    const bool composited = desktop_.compositing && desktop_.compositing();
    if (composited != composited_) applyChrome(composited);
  }
  activation_->request();
  // Already mapped (shown again while up): no expose will come to wait for.
  if (windowHandle()->isExposed()) reportShown();
}

void QtTypingWindow::orderOut() {
  dragOffset_.reset();
  activation_->cancel();
  showPending_ = false;
  wasActive_ = false;
  if (desktop_.stage) {
    staged_ = false;
    // The first time it is mapped, for the desktop to take it in.
    if (!QWidget::isVisible()) return show();
    return desktop_.stage->stow();
  }
  hide();
  // Not at once: the window usually goes because an action runs, and the
  // desktop carrying it out comes first. Until then the frame from before
  // stands, which is how a reset window looks anyway.
  scheduleFrame(kFrameAfterHiding);
}

bool QtTypingWindow::managed() const { return !windowFlags().testFlag(Qt::BypassWindowManagerHint); }

// Reported once the expose that draws the first frame has been handled, so
// that what the report changes is drawn as an ordinary update.
void QtTypingWindow::reportShown() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!showPending_ || !isVisible()) return;
        showPending_ = false;
        if (events_.didShow) events_.didShow(*this);
      },
      Qt::QueuedConnection);
}

bool QtTypingWindow::comeOutIfBroughtOut() {
  if (!desktop_.stage || staged_ || !events_.shownByDesktop || !desktop_.stage->ready()) return false;
  comingOut_ = true;
  events_.shownByDesktop(*this);
  comingOut_ = false;
  return staged_;
}

bool QtTypingWindow::eventFilter(QObject* watched, QEvent* event) {
  // The toolkit reports having the keys only after a round trip to the
  // compositor, and keys typed right after the chord can come first: the
  // first of them is the chord's news too, and goes to the key handling
  // that showing installs, as if it came after.
  if (watched == windowHandle() && event->type() == QEvent::KeyPress && comeOutIfBroughtOut()) {
    const std::unique_ptr<QEvent> again(event->clone());
    QCoreApplication::sendEvent(windowHandle(), again.get());
    return true;
  }
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() && showPending_) {
    reportShown();
  }
  return QWidget::eventFilter(watched, event);
}

void QtTypingWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) invalidateFrame();
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    wasActive_ = true;
    activation_->cancel();
    // Out of the stage with the keys, and nobody here asked: the chord.
    comeOutIfBroughtOut();
    return;
  }
  // With a stage the desktop says when the keys went elsewhere: the toolkit
  // also reports losing them while the keyboard is only replaced.
  if (desktop_.stage) return;
  // Only a window that had the keys can lose them.
  if (!wasActive_) return;
  wasActive_ = false;
  if (events_.didResignKey) events_.didResignKey(*this);
}

void QtTypingWindow::closeEvent(QCloseEvent* event) {
  // A window kept mapped on a stage is open whenever the application quits,
  // which closes every open window first: that close is not refused.
  if (desktop_.stage && !event->spontaneous()) return event->accept();
  // Closed from outside (the window manager): the controller takes it down,
  // so its key monitor goes with it; the window itself is kept for next time.
  event->ignore();
  if (isVisible() && events_.didResignKey) events_.didResignKey(*this);
  if (isVisible()) orderOut();
}

void QtTypingWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateShape();
}

void QtTypingWindow::paintEvent(QPaintEvent*) {
  if (!chrome_) return;
  // The shadow, then the canvas under the content, so nothing behind the
  // window shows through; the chrome over the content rounds the corners.
  QPainter painter(this);
  const QRect content = rect().marginsRemoved(layout()->contentsMargins());
  if (composited_) chrome_->paintShadow(painter, content);
  chrome_->paintCanvas(painter, content);
}

void QtTypingWindow::mousePressEvent(QMouseEvent* event) {
  // A press no control took: the window is dragged by its background; by the
  // window manager where it has one, else by following the pointer.
  if (style_.movableByBackground && event->button() == Qt::LeftButton && windowHandle()) {
    if (managed()) {
      windowHandle()->startSystemMove();
    } else {
      dragOffset_ = event->globalPosition().toPoint() - pos();
    }
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void QtTypingWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragOffset_ && event->buttons().testFlag(Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - *dragOffset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void QtTypingWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (dragOffset_ && event->button() == Qt::LeftButton) {
    dragOffset_.reset();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace tavelin::app
