#pragma once

#include <QColor>
#include <QObject>

#include "ui/House.hpp"

class QWidget;

namespace tavelin::app {

// Keeps a widget's text in one house ink (text, dim, amberText …) of the
// appearance in force: the ink is looked up again whenever the widget's
// palette changes, so Qt's own text drawing follows a switch of appearance.
class HouseInk final : public QObject {
 public:
  using Ink = QColor House::Surface::*;

  // Once per widget; the returned follower can change the ink later.
  static HouseInk* follow(QWidget& widget, Ink ink);
  void setInk(Ink ink);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HouseInk(QWidget& widget, Ink ink);
  void apply(QWidget& widget) const;

  Ink ink_;
};

}  // namespace tavelin::app
