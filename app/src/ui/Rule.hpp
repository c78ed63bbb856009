#pragma once

#include <QWidget>

namespace tavelin::app {

// A separator: one pixel high, the full width, in the hairline colour of the
// appearance in force.
class Rule final : public QWidget {
 public:
  explicit Rule(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavelin::app
