#pragma once

class QWidget;

namespace tavelin::app {

// Puts a view on the house canvas of the appearance in force, with amber as
// the tint of its controls (selections, highlights).
void houseSurface(QWidget& view);

}  // namespace tavelin::app
