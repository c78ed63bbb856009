#pragma once

class QWidget;

namespace tavelin::app {

// Popup windows a screen reader can find. Qt leaves every popup out of the
// application's windows in the accessibility tree (a menu is announced
// through its focused entry instead), so a reader looking for a popup panel
// of rows and switches finds nothing. A popup exposed here is listed after
// the application's windows while it is on screen.
struct AccessiblePopups {
  static void expose(QWidget& popup);
};

}  // namespace tavelin::app
