/*
 * Paints a borderless window's rounded edge from an overlay that follows its view. The overlay
 * filters the view's events so it keeps the view's size and stays above children added later. When
 * composited, paintEvent clears the corners outside the rounded outline and draws the cached
 * blurred shadow beneath them. Otherwise paintEdge stitches a line edge from a small cached image
 * of one rounded box. The shadow is rebuilt only when the content size or darkness changes, and
 * the edge only when its size or colour changes.
 */
#include "ui/WindowChrome.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>
#include <vector>

#include "ui/House.hpp"

namespace tavelin::app {
namespace {

// The shadow sits this many pixels lower than centred under the content.
constexpr int kShadowOffsetY = 6;
constexpr int kBlurRadius = 7;  // three box passes of this radius: a soft, nearly Gaussian fall-off

// One horizontal and one vertical box blur of the alpha channel.
void boxBlur(QImage& image, int radius) {
  // Each pass keeps a running sum over 2 * radius + 1 values, so the cost per pixel does not grow
  // with the radius. Values beyond either end count as zero, which fades the rim.
  const int w = image.width();
  const int h = image.height();
  // One buffer, sized to the longer side, serves both passes. The alphas are copied into it first
  // because the pixels are overwritten while the window still needs their old values.
  std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
  auto pass = [&](bool horizontal) {
    const int length = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> QRgb& {
        return reinterpret_cast<QRgb*>(image.scanLine(horizontal ? l : i))[horizontal ? i : l];
      };
      for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = qAlpha(at(i));
      int sum = 0;
      // Primes the sum for pixel 0 with indices -radius to radius, where the negative ones add
      // nothing.
      for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[static_cast<std::size_t>(i)] : 0;
      for (int i = 0; i < length; ++i) {
        const int alpha = sum / (2 * radius + 1);
        // With radius 7 the divisor is 15. Only the alpha is kept, and zero colour channels stay
        // valid in the premultiplied format.
        at(i) = qRgba(0, 0, 0, alpha);
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        if (leaving >= 0) sum -= line[static_cast<std::size_t>(leaving)];
        if (entering < length) sum += line[static_cast<std::size_t>(entering)];
      }
    }
  };
  pass(true);
  pass(false);
}

}  // namespace

WindowChrome::WindowChrome(QWidget& view, double cornerRadius)
    : QWidget(&view), view_(view), radius_(cornerRadius) {
  // Clicks pass through to the view, and the overlay never takes focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(view.rect());
  view.installEventFilter(this);
  // Starts above the view's existing children so the corners are painted over them.
  raise();
}

void WindowChrome::setComposited(bool composited) {
  if (composited == composited_) return;
  composited_ = composited;
  update();
}

// Over the whole view and above whatever the view gains later.
bool WindowChrome::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &view_) {
    if (event->type() == QEvent::Resize) setGeometry(view_.rect());
    // A child added later would otherwise be stacked over the corners.
    if (event->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(watched, event);
}

void WindowChrome::paintShadow(QPainter& painter, const QRect& content) {
  // The image spans the content plus kShadowRoom on every side. Placing it 24 left and 18 up sets
  // it 6 pixels lower; content at (24, 24) puts the image at (0, 6).
  painter.drawImage(content.topLeft() - QPoint(kShadowRoom, kShadowRoom - kShadowOffsetY),
                    shadow(content.size(), House::isDark(view_.palette())));
}

void WindowChrome::paintCanvas(QPainter& painter, const QRect& content) const {
  painter.fillRect(content, House::surface(view_.palette()).canvas);
}

const QImage& WindowChrome::shadow(QSize content, bool dark) {
  // A cached image is reused while the size and darkness are unchanged.
  if (content == shadowSize_ && dark == shadowDark_ && !shadow_.isNull()) return shadow_;
  shadowSize_ = content;
  shadowDark_ = dark;
  shadow_ = QImage(content + QSize(2 * kShadowRoom, 2 * kShadowRoom), QImage::Format_ARGB32_Premultiplied);
  shadow_.fill(Qt::transparent);
  {
    QPainter painter(&shadow_);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(kShadowRoom, kShadowRoom), QSizeF(content)), radius_, radius_);
    // Darker under a dark window, where a faint shadow would not show.
    painter.fillPath(outline, QColor(0, 0, 0, dark ? 150 : 70));
  }
  // Three passes of radius 7 spread the shape by at most 21 pixels, which stays inside the
  // 24-pixel room.
  for (int i = 0; i < 3; ++i) boxBlur(shadow_, kBlurRadius);
  return shadow_;
}

void WindowChrome::paintEdge(QPainter& painter, const QRegion& region) {
  const QColor line = House::surface(view_.palette()).line;
  // The outline of the smallest rounded box: its corners are the window's
  // corners, and its middle row and column run unchanged along the edges.
  const int r = static_cast<int>(std::ceil(radius_));
  // For a radius of 7.5, r is 8 and n is 17. The middle row and column (index 8) separate the four
  // 8 × 8 corner tiles.
  const int n = 2 * r + 1;
  // A palette change that alters the line colour redraws the tile.
  if (edge_.width() != n || edgeColor_ != line) {
    edge_ = QImage(n, n, QImage::Format_ARGB32_Premultiplied);
    edge_.fill(Qt::transparent);
    QPainter edge(&edge_);
    edge.setRenderHint(QPainter::Antialiasing);
    // The shape cuts the corners; the line follows them.
    edge.setPen(QPen(line, 1));
    edge.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, and the radius shrinks by the
    // same half to follow the window's curve.
    edge.drawRoundedRect(QRectF(0, 0, n, n).adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
    edgeColor_ = line;
  }
  const int w = width();
  const int h = height();
  // Clamped at zero, so a window smaller than two corners stretches no sides.
  const int across = std::max(0, w - 2 * r);
  const int down = std::max(0, h - 2 * r);
  // Corners copy the tile's corners, with the right and bottom ones starting at r + 1 to skip the
  // middle line. Each side stretches the one-pixel middle column or row across the gap.
  const struct {
    QRect to, from;
  } pieces[] = {
      {{0, 0, r, r}, {0, 0, r, r}},                  {{w - r, 0, r, r}, {r + 1, 0, r, r}},
      {{0, h - r, r, r}, {0, r + 1, r, r}},          {{w - r, h - r, r, r}, {r + 1, r + 1, r, r}},
      {{r, 0, across, r}, {r, 0, 1, r}},             {{r, h - r, across, r}, {r, r + 1, 1, r}},
      {{0, r, r, down}, {0, r, r, 1}},               {{w - r, r, r, down}, {r + 1, r, r, 1}},
  };
  painter.setClipRegion(region);
  for (const auto& piece : pieces) {
    // Only the pieces that meet the repainted region are drawn.
    if (region.intersects(piece.to)) painter.drawImage(piece.to, edge_, piece.from);
  }
}

void WindowChrome::paintEvent(QPaintEvent* event) {
  const QRectF content(rect());
  QPainterPath outline;
  outline.addRoundedRect(content, radius_, radius_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!composited_) return paintEdge(painter, event->region());
  // The corners outside the outline are cleared, keeping the anti-aliased
  // edge, and the shadow the window painted there is put back beneath.
  const int r = static_cast<int>(std::ceil(radius_));
  const QRect all = rect();
  QRegion corners;
  for (const QRect& corner : {QRect(all.left(), all.top(), r, r), QRect(all.right() - r + 1, all.top(), r, r),
                              QRect(all.left(), all.bottom() - r + 1, r, r),
                              QRect(all.right() - r + 1, all.bottom() - r + 1, r, r)}) {
    corners += corner;
  }
  const QRegion touched = corners.intersected(event->region());
  // A repaint away from the corners draws nothing here.
  if (touched.isEmpty()) return;
  painter.setClipRegion(touched);
  QPainterPath outside;
  outside.addRect(content);
  // Within the clip, DestinationOut removes the alpha outside the outline while leaving the
  // antialiased rim partly opaque.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
  painter.fillPath(outside.subtracted(outline), Qt::black);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
  // DestinationOver draws only where the pixels are now transparent, so the shadow shows through
  // the cleared corners. The whole rect stands for the content because the overlay spans the view.
  paintShadow(painter, all);
}

}  // namespace tavelin::app
