#include "ui/WindowChrome.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <vector>

#include "ui/House.hpp"

namespace tavelin::app {
namespace {

constexpr int kShadowOffsetY = 6;
constexpr int kBlurRadius = 7;  // three box passes of this radius: a soft, nearly Gaussian fall-off

// One horizontal and one vertical box blur of the alpha channel.
void boxBlur(QImage& image, int radius) {
  const int w = image.width();
  const int h = image.height();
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
      for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[static_cast<std::size_t>(i)] : 0;
      for (int i = 0; i < length; ++i) {
        const int alpha = sum / (2 * radius + 1);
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

WindowChrome::WindowChrome(QWidget& view, double cornerRadius) : QGraphicsEffect(&view), view_(view), radius_(cornerRadius) {
  view.setGraphicsEffect(this);
}

void WindowChrome::setComposited(bool composited) {
  if (composited == composited_) return;
  composited_ = composited;
  update();
}

void WindowChrome::paintShadow(QPainter& painter, const QRect& content) {
  painter.drawImage(content.topLeft() - QPoint(kShadowRoom, kShadowRoom - kShadowOffsetY),
                    shadow(content.size(), House::isDark(view_.palette())));
}

const QImage& WindowChrome::shadow(QSize content, bool dark) {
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
  for (int i = 0; i < 3; ++i) boxBlur(shadow_, kBlurRadius);
  return shadow_;
}

void WindowChrome::draw(QPainter* painter) {
  QPoint offset;
  const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (source.isNull()) return;
  const qreal ratio = source.devicePixelRatio();
  const QSize size = (QSizeF(source.size()) / ratio).toSize();
  const QRectF content(offset, size);
  const House::Surface s = House::surface(view_.palette());

  painter->save();

  // The canvas in the rounded outline, then the content over it where the
  // outline is: the corners keep their anti-aliased edge.
  QImage rounded(source.size(), QImage::Format_ARGB32_Premultiplied);
  rounded.setDevicePixelRatio(ratio);
  rounded.fill(Qt::transparent);
  {
    QPainter inner(&rounded);
    inner.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius_, radius_);
    inner.fillPath(outline, s.canvas);
    inner.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    inner.drawPixmap(0, 0, source);
  }
  painter->drawImage(content.topLeft(), rounded);

  if (!composited_) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(s.line, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(content.adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
  }
  painter->restore();
}

}  // namespace tavelin::app
