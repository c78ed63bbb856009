#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QWidget>

namespace tavelin::app {

// The edge of a borderless window's content, painted by a see-through
// widget laid over the content view. With a compositing manager the
// content gets soft anti-aliased corners, and the window paints the shadow
// this draws in the room around it; without one the window's shape cuts
// the corners and a 1-point line edge keeps a light window distinct on a
// light desktop. Only the corners and the edge are touched, so a change in
// the content repaints just that change.
class WindowChrome final : public QWidget {
 public:
  // Lays itself over `view`, which owns it.
  WindowChrome(QWidget& view, double cornerRadius);

  void setComposited(bool composited);
  bool composited() const { return composited_; }

  // The room around the content that the shadow needs.
  static constexpr int kShadowRoom = 24;
  static QMargins shadowMargins() { return {kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom}; }
  // The shadow of content at `content`, for the window to paint under it.
  void paintShadow(QPainter& painter, const QRect& content);
  // The view's canvas colour under content at `content`.
  void paintCanvas(QPainter& painter, const QRect& content) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& shadow(QSize content, bool dark);
  void paintEdge(QPainter& painter, const QRegion& region);

  QWidget& view_;
  double radius_;
  bool composited_ = false;
  QImage shadow_;
  QSize shadowSize_;
  bool shadowDark_ = false;
  // The line edge's corners and a slice of its sides, drawn once per colour:
  // stroking the whole outline again for every key typed cost more than all
  // the rest of the edge.
  QImage edge_;
  QColor edgeColor_;
};

}  // namespace tavelin::app
