#pragma once

#include <QWidget>

#include "runtime/Status.hpp"
#include "ui/House.hpp"

namespace tavelin::app {

// A status as the house shows it: a 7 × 7 dot and the status word in the
// status colour, 6 apart. One element to accessibility, named by the word.
class StatusLabel final : public QWidget {
 public:
  explicit StatusLabel(Status status = Status::waiting, QWidget* parent = nullptr);

  void setStatus(Status status);
  Status status() const { return status_; }
  QString text() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Draws the look at the left of `row`, centred vertically; returns the
  // width it took. Views that paint their own rows use it.
  static int paint(QPainter& painter, const QRect& row, Status status, const House::Surface& surface);

  static constexpr int kDot = 7;
  static constexpr int kGap = 6;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Status status_;
};

}  // namespace tavelin::app
