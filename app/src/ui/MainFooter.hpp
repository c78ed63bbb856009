#pragma once

#include <QString>
#include <QWidget>

#include "runtime/Status.hpp"
#include "ui/AccessibleItems.hpp"

namespace tavelin::app {

// The typing window's bottom row: the session's status, its message and how
// many sequences are still reachable.
class MainFooter final : public QWidget, public AccessibleItems {
 public:
  explicit MainFooter(QWidget* parent = nullptr);

  void setState(Status status, const QString& message, int count);

  Status status() const { return status_; }
  const QString& message() const { return message_; }
  int count() const { return count_; }

  QSize sizeHint() const override;

  // The status word, the message when there is one, and the count.
  int accessibleItemCount() const override { return message_.isEmpty() ? 2 : 3; }
  QAccessible::Role accessibleItemRole(int) const override { return QAccessible::StaticText; }
  QString accessibleItemName(int index) const override;
  QRect accessibleItemRect(int) const override { return rect(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Status status_ = Status::waiting;
  QString message_;
  int count_ = 0;
};

}  // namespace tavelin::app
