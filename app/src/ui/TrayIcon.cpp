#include "ui/TrayIcon.hpp"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "controllers/MenuBarPanelModel.hpp"
#include "runtime/Log.hpp"
#include "ui/House.hpp"
#include "ui/Mark.hpp"
#include "ui/MenuBarPanel.hpp"
#include "ui/QtText.hpp"

namespace tavelin::app {
namespace {

constexpr double kFaintOpacity = 0.45;

// The mark at the sizes trays ask for. Trays are dark or light as the desktop
// has them, so it is drawn in the accent, which reads on both.
QIcon trayMark(double opacity) {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(opacity);
    const double inset = size / 16.0;
    Mark::paint(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), House::amber500());
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

TrayIcon::TrayIcon(MenuBarPanelModel& model, PanelSource panel) : model_(model), panel_(std::move(panel)) {
  trayObserver_ = model_.followTray([this] { follow(); });
}

TrayIcon::~TrayIcon() = default;

const QIcon& TrayIcon::whole() {
  static const QIcon icon = trayMark(1.0);
  return icon;
}

const QIcon& TrayIcon::faint() {
  static const QIcon icon = trayMark(kFaintOpacity);
  return icon;
}

QString TrayIcon::label() const {
  const std::string_view label = model_.trayLabel();
  return qtText(label);
}

bool TrayIcon::showsWhole() const { return whole_; }

// Made when first shown: asking the desktop for its tray takes a round trip
// to the session bus, and drawing the images takes the fonts, neither of
// which the chords wait for.
QSystemTrayIcon& TrayIcon::icon() {
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
    follow();
  }
  return *icon_;
}

void TrayIcon::follow() {
  whole_ = model_.trayWhole();
  if (!icon_) return;
  icon_->setIcon(whole_ ? whole() : faint());
  const QString name = label();
  icon_->setToolTip(qtText(model_.trayTooltip()));
  // On an X tray the icon is a small window of ours; name it for screen
  // readers too.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("QSystemTrayIconSys")) window->setAccessibleName(name);
  }
}

bool TrayIcon::show() {
  const bool available = QSystemTrayIcon::isSystemTrayAvailable();
  if (!available) Log::info("No system tray on this desktop; Tavelin runs from its chord alone.");
  icon().show();
  follow();
  return available;
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
  // Any click brings the panel up, as a menu bar item would; the second
  // click of a double click finds it already there.
  if (!panel_) return;
  MenuBarPanel& panel = panel_();
  if (reason == QSystemTrayIcon::DoubleClick && panel.isVisible()) return;
  panel.popUp(icon_->geometry());
}

QIcon TrayIcon::mark() {
  QIcon icon;
  for (const int size : {16, 22, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    const double inset = size / 16.0;
    square.addRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), size / 4.5, size / 4.5);
    painter.fillPath(square, House::amber500());
    painter.setPen(House::onAmber());
    painter.setFont(House::mono(static_cast<int>(size * 0.62), true));
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("t"));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tavelin::app
