#pragma once

#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TypingWindow.hpp"
#include "runtime/Published.hpp"

namespace tavelin::app {

class ActivationOnExpose;
class WindowChrome;

// The typing window on Qt: a frameless window above the others, with
// the view as its only content. It carries out what the controller asks and
// reports losing the keyboard; it decides nothing itself. Main thread only.
class QtTypingWindow final : public QWidget, public TypingWindow {
 public:
  // What the window asks of the desktop where Qt has no word for it.
  struct Desktop {
    // Gives the native window the keys as on the user's behalf, where Qt's
    // own request would be refused as focus stealing.
    std::function<void(std::uint64_t nativeWindow)> activate;
    // Whether a compositing manager runs: it draws the shadow and the
    // transparent corners; without one the window is cut to its shape.
    std::function<bool()> compositing;
    // Hands the desktop the window's next first frame, drawn while hidden,
    // so that showing it is only a map.
    std::function<void(std::uint64_t nativeWindow, const QImage& frame)> setBackground;
    // Where a desktop keeps the window mapped while hidden and shows it on
    // the activation chord itself (a compositor's scratchpad). With it the
    // window is shown once, to be taken in, and afterwards only moved in and
    // out of that place; coming up with the keys unasked is the chord.
    struct Stage {
      std::function<bool()> ready;  // the desktop has the window out, with the keys
      std::function<void()> stow;
      std::function<void()> present;
      std::function<void()> center;
      // Hands over what to call when another window takes the keys; the
      // window outlives the desktop's calls.
      std::function<void(std::function<void()>)> watchFocusLost;
    };
    std::optional<Stage> stage;
  };

  // `view` becomes the window's content.
  QtTypingWindow(QWidget* view, WindowSize contentSize, const TypingWindowStyle& style, TypingWindowEvents events,
                 Desktop desktop = {});
  ~QtTypingWindow() override;

  bool isVisible() const override;
  void setContentSize(WindowSize size) override;
  void center() override;
  void makeKeyAndOrderFront() override;
  void orderOut() override;

  static constexpr const char* kTitle = "Tavelin";

  // A borderless window's edge: a shadow and soft corners when a compositing
  // manager runs, its shape and a line edge when none does. Looked up again
  // each time the window is shown.
  void applyChrome(bool composited);
  bool composited() const { return composited_; }

  // The content may have changed while hidden: the frame the next showing
  // starts with is drawn again, once the current round of events is over
  // and `after` has passed, unless it would show what the last one shows.
  void scheduleFrame(std::chrono::milliseconds after = std::chrono::milliseconds(0));
  // What the content shows, in a form that differs whenever the drawing
  // would (the size, palette and style aside, which the window follows
  // itself). A frame drawn for the same look is kept rather than drawn again,
  // so a chord soon after a hide meets no drawing. Without it every frame
  // scheduled is drawn.
  void setLook(std::function<std::string()> look) { look_ = std::move(look); }
  // How many frames were handed to the desktop: for tests.
  int framesDrawn() const { return framesDrawn_; }
  static constexpr std::chrono::milliseconds kFrameAfterHiding{150};
  // Lives as long as the window.
  void keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether a window manager frames and places the window (a window with a
  // title bar) or the window is left to itself (borderless).
  bool managed() const;
  // With a stage: the desktop has brought the window out itself (the chord)
  // and the controller is told; true when it is now shown.
  bool comeOutIfBroughtOut();
  void reportShown();
  void drawFrame();
  // Something the look does not cover changed: the next frame is drawn.
  void invalidateFrame();
  void updateShape();

  TypingWindowStyle style_;
  TypingWindowEvents events_;
  Desktop desktop_;
  WindowSize contentSize_{};
  WindowChrome* chrome_ = nullptr;  // owned by the view
  bool composited_ = false;
  bool wasActive_ = false;         // had the keys since it was last shown
  bool staged_ = false;            // shown, with a stage: out of its hiding place
  bool comingOut_ = false;         // the desktop is bringing it out itself, now
  ActivationOnExpose* activation_ = nullptr;  // owned by the window
  bool showPending_ = false;        // shown, not yet reported as on screen
  bool framePending_ = false;       // a frame for the next showing is to be drawn
  bool frameStale_ = true;          // the last frame handed over (if any) no longer fits
  std::function<std::string()> look_;
  std::string drawnLook_;           // the look of the last frame handed over
  int framesDrawn_ = 0;
  std::optional<QPoint> dragOffset_;  // the pointer's place in the window while dragged by hand
  std::vector<Subscription> subscriptions_;
};

}  // namespace tavelin::app
