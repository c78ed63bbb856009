#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>

namespace tavelin::app {

// One row of the tray panel: the title, a flexible gap and the trailing
// content (a chord or shortcut in the house face, or a switch that only
// shows a state). Highlighted, the title turns semibold on a raised
// background with an amber bar at the leading edge. It takes no focus: the
// panel's keys go through its model. To accessibility it is a button named
// by its title, with a value where it has one, focused while highlighted.
class MenuBarPanelRow final : public QAbstractButton {
 public:
  static constexpr int kInsetX = 14;
  static constexpr int kInsetY = 5;
  static constexpr int kGap = 12;
  static constexpr int kBarWidth = 3;
  static constexpr QSize kSwitchSize{26, 15};

  explicit MenuBarPanelRow(const QString& title, QWidget* parent = nullptr);

  // The text after the title; none for no text.
  void setTrailing(std::optional<QString> text);
  // A switch in place of the text, showing `on`; none for no switch.
  void setSwitch(std::optional<bool> on);
  void setHighlighted(bool highlighted);
  void setAccessibleValue(QString value);
  // The pointer entering (true) and leaving (false) the row.
  void onHover(std::function<void(bool)> hover) { hover_ = std::move(hover); }

  const std::optional<QString>& trailing() const { return trailing_; }
  std::optional<bool> switchState() const { return switch_; }
  bool isHighlighted() const { return highlighted_; }
  const QString& accessibleValue() const { return value_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QFont titleFont() const;
  void changed();

  std::optional<QString> trailing_;
  std::optional<bool> switch_;
  bool highlighted_ = false;
  QString value_;
  std::function<void(bool)> hover_;
};

}  // namespace tavelin::app
