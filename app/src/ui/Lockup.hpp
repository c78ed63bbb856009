#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace tavelin::app {

// The product's name as a wordmark in the house face; from 20 points up and
// with a subtitle, a block of the mark, the wordmark and the subtitle under
// it, the two lines aligned on their first glyph's ink.
class Lockup final : public QWidget {
 public:
  Lockup(int size, std::optional<QString> subtitle = std::nullopt, QWidget* parent = nullptr);

  bool showsBlock() const { return size_ >= 20 && subtitle_.has_value(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Geometry {
    QRectF mark;
    QPointF word, subtitle;  // baselines' origins
    QSizeF size;
  };
  Geometry geometry() const;

  int size_;
  std::optional<QString> subtitle_;
};

}  // namespace tavelin::app
