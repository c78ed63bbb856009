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
  if (request.jsonOnly) panel.setNameFilter(QStringLiteral("JSON (*.json)"));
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

std::optional<std::string> QtDialogs::runSavePanel(const SavePanelRequest& request) {
  QFileDialog panel;
  panel.setAcceptMode(QFileDialog::AcceptSave);
  panel.setFileMode(QFileDialog::AnyFile);
  if (request.jsonOnly) {
    panel.setNameFilter(QStringLiteral("JSON (*.json)"));
    panel.setDefaultSuffix(QStringLiteral("json"));
  }
  panel.setDirectory(QDir::homePath());
  if (!request.proposedName.empty()) panel.selectFile(QString::fromStdString(request.proposedName));
  if (!request.prompt.empty()) panel.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
  if (panel.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = panel.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first().toStdString();
}

bool QtDialogs::confirm(const Confirmation& confirmation) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(confirmation.title), QString());
  box.setText(QString::fromStdString(confirmation.title));
  if (!confirmation.message.empty()) box.setInformativeText(QString::fromStdString(confirmation.message));
  QPushButton* destructive =
      box.addButton(QString::fromStdString(confirmation.destructiveButton), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == destructive;
}

}  // namespace tavelin::app
