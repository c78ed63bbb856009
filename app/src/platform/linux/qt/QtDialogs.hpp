#pragma once

#include <QString>
#include <memory>

#include "platform/Dialogs.hpp"

class QFontMetrics;
class QMessageBox;
class QWidget;

namespace tavelin::app {

class QtDialogs final : public Dialogs {
 public:
  void showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) override;
  // Applications here are desktop entries or programs; a panel for them with
  // no folder of its own (or one missing here) opens in this desktop's
  // applications folders.
  std::optional<std::string> runOpenPanel(const OpenPanelRequest& request) override;
  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override;
  // The destructive button takes the destructive role; "Cancel" is the
  // default and the escape button, so Return alone never destroys anything.
  bool confirm(const Confirmation& confirmation) override;

  // The alert confirm() shows, not yet shown: window-modal over `parent`,
  // the tone's icon from the icon theme, the title as its bold first line,
  // the message under it, sized to them both.
  static std::unique_ptr<QMessageBox> confirmationBox(const Confirmation& confirmation, QWidget* parent);

  // The width of an alert's text: the title on one line, a message in at
  // most two, within the bounds below.
  static int alertMeasure(const QFontMetrics& heading, const QString& title, const QFontMetrics& detail,
                          const QString& message);
  static constexpr int kMinimumMeasure = 300;
  static constexpr int kMaximumMeasure = 460;

 private:
  // Every dialog is parented to the window that asked for it: the one in
  // front when it was asked for.
  static QWidget* askingWindow();
};

}  // namespace tavelin::app
