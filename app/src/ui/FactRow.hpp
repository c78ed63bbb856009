#pragma once

#include <QAbstractButton>

class QLabel;

namespace tavelin::app {

// One fact of the About pane: its key in a dim column, its value and an
// optional trailing control. A pressable row is one button, the whole row.
class FactRow final : public QAbstractButton {
 public:
  FactRow(const QString& key, QWidget* value, QWidget* trailing = nullptr, bool pressable = false,
          QWidget* parent = nullptr);

  QLabel& keyLabel() const { return *key_; }
  QWidget& value() const { return *value_; }
  bool pressable() const { return pressable_; }

  static constexpr int kKeyWidth = 92;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QLabel* key_;
  QWidget* value_;
  bool pressable_;
};

}  // namespace tavelin::app
