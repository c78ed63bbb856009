#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavelin::app {

// The frame of a settings pane on the house canvas: the lead sentence on
// top, then the pane's column, padded 20 at the sides and 18 below. A
// scrolling column (the usual) scrolls as a whole; a fixed one gives its
// height to whatever stretches in it, such as a list.
class SettingsPane : public QWidget {
 public:
  struct Column {
    bool scrolls = true;
    int spacing = 20;
  };

  explicit SettingsPane(const QString& lead, QWidget* parent = nullptr) : SettingsPane(lead, Column{}, parent) {}
  SettingsPane(const QString& lead, Column column, QWidget* parent = nullptr);

  // The pane's body, top to bottom.
  QVBoxLayout& column() const { return *column_; }
  // A section: a stack spaced 10 that starts with an eyebrow of `title`,
  // added to the column; rows go into the returned layout.
  QVBoxLayout& addSection(const QString& title);
  // A hairline between sections.
  void addDivider();
  // The pane's status line, under the column rather than at its end: a
  // result shows in view wherever the column is scrolled to.
  void addStatusLine(QWidget& line);

  QLabel& lead() const { return *lead_; }
  // None for a fixed column.
  QScrollArea* scrollArea() const { return scroll_; }

  static constexpr int kSideMargin = 20;
  static constexpr int kBottomMargin = 18;

 private:
  QLabel* lead_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* column_;
  QVBoxLayout* frame_;
};

}  // namespace tavelin::app
