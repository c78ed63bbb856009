#pragma once

#include <QWidget>

class QLabel;

namespace tavelin::app {

// A form row: the label, dim and right-aligned in a 92-wide column, then the
// control 12 apart, then space. The label names the control for assistive
// technology and is its buddy.
class LabelledRow final : public QWidget {
 public:
  // Text lines the label up with the control's one line of text (the
  // controls of these rows are a line high, so that is their centre); top
  // puts the label level with the top of a taller control.
  enum class Alignment { text, top };

  // `named` is the control the label names: by default `content`'s focus
  // proxy if it has one, else `content` itself.
  LabelledRow(const QString& label, QWidget* content, Alignment alignment = Alignment::text, QWidget* named = nullptr,
              QWidget* parent = nullptr);

  QLabel& label() const { return *label_; }
  QWidget& content() const { return *content_; }

  static constexpr int kLabelWidth = 92;
  static constexpr int kSpacing = 12;

 private:
  QLabel* label_;
  QWidget* content_;
};

}  // namespace tavelin::app
