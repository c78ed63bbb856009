#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QMargins>

namespace tavelin::app {

// The edge of a borderless window's content, drawn as an effect on the
// content view. With a compositing manager the content gets soft
// anti-aliased corners, and the window paints the shadow this draws in the
// room around it; without one the window's shape cuts the corners and a
// 1-point line edge keeps a light window distinct on a light desktop. The
// canvas goes under the content, so nothing behind it shows through.
class WindowChrome final : public QGraphicsEffect {
 public:
  // Installs itself on `view`, which owns it.
  WindowChrome(QWidget& view, double cornerRadius);

  void setComposited(bool composited);
  bool composited() const { return composited_; }

  // The room around the content that the shadow needs.
  static constexpr int kShadowRoom = 24;
  static QMargins shadowMargins() { return {kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom}; }
  // The shadow of content at `content`, for the window to paint under it.
  void paintShadow(QPainter& painter, const QRect& content);

 protected:
  void draw(QPainter* painter) override;

 private:
  const QImage& shadow(QSize content, bool dark);

  QWidget& view_;
  double radius_;
  bool composited_ = false;
  QImage shadow_;
  QSize shadowSize_;
  bool shadowDark_ = false;
};

}  // namespace tavelin::app
