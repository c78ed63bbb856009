#pragma once

#include <QLabel>

namespace tavelin::app {

// A dim line of help under a form row, indented to start under the row's
// control (the label column and the gap). Wraps.
class Hint final : public QLabel {
 public:
  explicit Hint(const QString& text, QWidget* parent = nullptr);

  static constexpr int kIndent = 104;
};

}  // namespace tavelin::app
