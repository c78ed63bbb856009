/*
 * Puts text on the system clipboard through Qt's clipboard, and does nothing when Qt gives no
 * clipboard.
 */
#include "platform/linux/qt/QtPasteboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

namespace tavelin::app {

void QtPasteboard::setString(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  clipboard->clear();
  // The std::string is read as UTF-8 on its way into the QString.
  clipboard->setText(QString::fromStdString(text));
}

}  // namespace tavelin::app
