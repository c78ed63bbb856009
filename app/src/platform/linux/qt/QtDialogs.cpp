#include "platform/linux/qt/QtDialogs.hpp"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tavelin::app {

void QtDialogs::showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text));
  // The title bar may not show the title (a frameless desktop); the box's
  // own heading always does.
  box.setText(QString::fromStdString(title));
  box.setInformativeText(QString::fromStdString(text));
  QPushButton* only = box.addButton(QString::fromStdString(button), QMessageBox::AcceptRole);
  box.setDefaultButton(only);
  box.setEscapeButton(only);
  box.exec();
}

std::optional<std::string> QtDialogs::runOpenPanel(const OpenPanelRequest& request) {
  QFileDialog panel;
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  if (request.canChooseDirectories && !request.applicationsOnly) {
    panel.setFileMode(QFileDialog::Directory);
  } else {
    panel.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  if (request.applicationsOnly) panel.setNameFilter(QStringLiteral("Applications (*.desktop *.app)"));
  QString directory = QString::fromStdString(request.directory);
  if (request.applicationsOnly && !QDir(directory).exists()) directory = QStringLiteral("/usr/share/applications");
  if (!directory.isEmpty()) panel.setDirectory(directory);
  if (!request.prompt.empty()) panel.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
  if (!request.message.empty()) panel.setWindowTitle(QString::fromStdString(request.message));
  if (panel.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = panel.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first().toStdString();
}

}  // namespace tavelin::app
