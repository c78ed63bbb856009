#pragma once

#include <QLabel>

namespace tavelin::app {

// A small heading: the text in capitals, house mono 10 semibold with a
// point of letter spacing, in amberText. Read out as written, not spelled.
class Eyebrow final : public QLabel {
 public:
  explicit Eyebrow(const QString& text, QWidget* parent = nullptr);
};

}  // namespace tavelin::app
