#pragma once

#include <QWidget>

class QLabel;

namespace tavelin::app {

// A pane that is not there yet: the house canvas with the pane's title.
class PlaceholderPane final : public QWidget {
 public:
  explicit PlaceholderPane(const QString& title, QWidget* parent = nullptr);

  QLabel& title() const { return *title_; }

 private:
  QLabel* title_ = nullptr;
};

}  // namespace tavelin::app
