#pragma once

#include <QWidget>

namespace tavelin::app {

// A one-pixel horizontal rule in the line ink, as wide as its row.
class Divider final : public QWidget {
 public:
  explicit Divider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavelin::app
