#pragma once

#include <QWidget>

class QLabel;

namespace tavelin::app {

// A key and its value on a card: the key in a 92-wide dim column, the value
// (any widget) after it, 12 apart, then space.
class DetailRow final : public QWidget {
 public:
  DetailRow(const QString& key, QWidget* value, QWidget* parent = nullptr);

  // The usual value: one line of house mono 11 in text.
  static QLabel* valueText(const QString& text);

  QLabel& keyLabel() const { return *key_; }
  QWidget& value() const { return *value_; }

  static constexpr int kKeyWidth = 92;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* key_;
  QWidget* value_;
};

}  // namespace tavelin::app
