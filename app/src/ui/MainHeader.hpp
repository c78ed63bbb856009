#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include <tavelin/config.hpp>

#include "ui/AccessibleItems.hpp"

namespace tavelin::app {

// The typing window's top row: the brand word, what has been typed so far,
// and the layout switch.
class MainHeader final : public QWidget, public AccessibleItems {
 public:
  // The typed keys that are drawn: all of them, or, when they do not fit,
  // the last ones behind an ellipsis cell.
  struct TypedKeys {
    bool elided = false;
    QStringList keys;
    bool operator==(const TypedKeys&) const = default;
  };
  static TypedKeys fitTyped(const QString& typed, int width);

  explicit MainHeader(std::function<void(ViewType)> chooseViewType, QWidget* parent = nullptr);

  void setState(const QString& typed, ViewType viewType);

  const QString& typed() const { return typed_; }
  ViewType viewType() const { return viewType_; }

  QSize sizeHint() const override;

  // Where each layout option's button sits, in the switch's order.
  QRect optionRect(ViewType viewType) const;
  // Where the typed keys may go: from after the brand word to the flexible
  // space before the layout switch.
  QRect typedArea() const;
  TypedKeys shownTyped() const { return fitTyped(typed_, typedArea().width()); }

  int accessibleItemCount() const override;
  QAccessible::Role accessibleItemRole(int index) const override;
  QString accessibleItemName(int index) const override;
  QString accessibleItemDescription(int index) const override;
  bool accessibleItemChecked(int index) const override;
  QRect accessibleItemRect(int index) const override;
  void pressAccessibleItem(int index) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::function<void(ViewType)> chooseViewType_;
  QString typed_;
  ViewType viewType_ = ViewType::Compact;
};

}  // namespace tavelin::app
