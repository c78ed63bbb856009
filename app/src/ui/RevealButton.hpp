#pragma once

#include <functional>

#include "ui/LinkButton.hpp"

namespace tavelin::app {

// A small round arrow that shows a file in the file manager.
class RevealButton final : public LinkButton {
 public:
  explicit RevealButton(std::function<void()> reveal, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {16 + 2 * kRingRoom, 16 + 2 * kRingRoom}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavelin::app
