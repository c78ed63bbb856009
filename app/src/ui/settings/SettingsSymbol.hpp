#pragma once

#include <QColor>
#include <QRectF>

#include "controllers/settings/SettingsTab.hpp"

class QPainter;

namespace tavelin::app {

// The line drawings on the settings window's tabs (a gear, a keyboard, a
// globe, a terminal, a shield with a lock, an "i" in a circle), drawn in one
// ink so they follow the appearance like text does.
struct SettingsSymbol {
  static void paint(QPainter& painter, SettingsTab tab, const QRectF& box, const QColor& ink);
};

}  // namespace tavelin::app
