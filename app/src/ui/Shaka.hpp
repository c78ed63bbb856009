#pragma once

#include <QPainterPath>
#include <QRectF>

namespace tavelin::app {

// A small hand sign, thumb and little finger out, as one filled shape.
struct Shaka {
  static QPainterPath shape(const QRectF& box);
};

}  // namespace tavelin::app
