#pragma once

#include <QPainterPath>
#include <QWidget>

namespace tavelin::app {

// The application's mark: a key cap with the "t" of the name cut out of it,
// one colour, the house's mark colour of the appearance in force.
class Mark final : public QWidget {
 public:
  explicit Mark(int side, QWidget* parent = nullptr);

  // The mark's outline filling the square `box`.
  static QPainterPath shape(const QRectF& box);
  static void paint(QPainter& painter, const QRectF& box, const QColor& colour);

  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int side_;
};

}  // namespace tavelin::app
