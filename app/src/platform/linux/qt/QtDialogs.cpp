#include "platform/linux/qt/QtDialogs.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "platform/linux/gio/DesktopEntries.hpp"

namespace tavelin::app {

void QtDialogs::showCriticalAlert(const std::string& title, const std::string& text, const std::string& button) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::NoButton, askingWindow());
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
  QFileDialog panel(askingWindow());
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  if (request.canChooseDirectories && !request.applicationsOnly) {
    panel.setFileMode(QFileDialog::Directory);
  } else {
    panel.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  QString directory = QString::fromStdString(request.directory);
  if (request.applicationsOnly) {
    // A program is any executable file, so the second filter shows them all.
    panel.setNameFilters({QStringLiteral("Desktop entries (*.desktop)"), QStringLiteral("Programs and other files (*)")});
    // Where this desktop keeps its entries: the user's own first, the rest a
    // click away in the side bar.
    QList<QUrl> places;
    for (const std::string& folder : DesktopEntries::applicationFolders()) {
      places.push_back(QUrl::fromLocalFile(QString::fromStdString(folder)));
    }
    if (!places.isEmpty()) {
      if (directory.isEmpty() || !QDir(directory).exists()) directory = places.front().toLocalFile();
      panel.setSidebarUrls(places);
    }
  }
  if (request.jsonOnly) panel.setNameFilter(QStringLiteral("JSON (*.json)"));
  if (!directory.isEmpty()) panel.setDirectory(directory);
  if (!request.prompt.empty()) panel.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
  if (!request.message.empty()) panel.setWindowTitle(QString::fromStdString(request.message));
  if (panel.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = panel.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first().toStdString();
}

std::optional<std::string> QtDialogs::runSavePanel(const SavePanelRequest& request) {
  QFileDialog panel(askingWindow());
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

std::unique_ptr<QMessageBox> QtDialogs::confirmationBox(const Confirmation& confirmation, QWidget* parent) {
  const QString title = QString::fromStdString(confirmation.title);
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  box->setWindowTitle(title);
  // The title bar may not show the title (a frameless desktop); the alert's
  // first line, in bold, always does.
  box->setText(title);
  if (!confirmation.message.empty()) box->setInformativeText(QString::fromStdString(confirmation.message));
  const bool question = confirmation.tone == Confirmation::Tone::question;
  const QIcon icon = QIcon::fromTheme(
      question ? QStringLiteral("dialog-question") : QStringLiteral("dialog-warning"),
      box->style()->standardIcon(question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxWarning));
  const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
  box->setIconPixmap(icon.pixmap(QSize(side, side), box->devicePixelRatioF()));
  QPushButton* destructive =
      box->addButton(QString::fromStdString(confirmation.destructiveButton), QMessageBox::DestructiveRole);
  destructive->setObjectName(QStringLiteral("destructive"));
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);

  // Wide enough for the first line whole and a short message in one or two
  // lines, never wider than a comfortable measure; the title bar then has
  // room for the title too.
  auto* heading = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* detail = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  if (heading) {
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
  }
  const int measure = alertMeasure(heading ? heading->fontMetrics() : box->fontMetrics(), title,
                                   detail ? detail->fontMetrics() : box->fontMetrics(),
                                   QString::fromStdString(confirmation.message));
  for (QLabel* label : {heading, detail}) {
    if (label) label->setMinimumWidth(measure);
  }
  return box;
}

int QtDialogs::alertMeasure(const QFontMetrics& heading, const QString& title, const QFontMetrics& detail,
                            const QString& message) {
  // Half the message's length, and room for words that do not break
  // evenly, keeps it within two lines.
  const int wanted = std::max(heading.horizontalAdvance(title), detail.horizontalAdvance(message) * 3 / 5);
  return std::clamp(wanted + heading.averageCharWidth(), kMinimumMeasure, kMaximumMeasure);
}

bool QtDialogs::confirm(const Confirmation& confirmation) {
  const auto box = confirmationBox(confirmation, askingWindow());
  QAbstractButton* destructive = box->findChild<QPushButton*>(QStringLiteral("destructive"));
  box->exec();
  return box->clickedButton() == destructive;
}

QWidget* QtDialogs::askingWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace tavelin::app
