#pragma once

#include <QAbstractButton>

#include "ui/HouseStyle.hpp"

namespace tavelin::app {

// The three button looks of the house, given to a real button; the house
// style draws them.

// System 13 semibold on amber: the one action a sheet or pane is for.
struct HousePrimaryButtonStyle {
  static void apply(QAbstractButton& button) { HouseStyle::setLook(button, HouseStyle::Look::primary); }
};

// System 13 on a raised, hairlined surface: every other action.
struct HouseSecondaryButtonStyle {
  static void apply(QAbstractButton& button) { HouseStyle::setLook(button, HouseStyle::Look::secondary); }
};

// System 11 dim text, no surface: small actions beside content.
struct HouseQuietButtonStyle {
  static void apply(QAbstractButton& button) { HouseStyle::setLook(button, HouseStyle::Look::quiet); }
};

}  // namespace tavelin::app
