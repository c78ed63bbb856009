#include "ui/settings/SettingsWindowView.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/WindowShowing.hpp"
#include "ui/settings/SettingsToolbar.hpp"

namespace tavelin::app {
namespace {

int pixels(double points) { return std::max(1, static_cast<int>(std::lround(points))); }

// Room kept for the window manager's title bar and edges.
constexpr int kFrameAllowance = 48;

// A hand-edited size can be larger than the screen, which would leave the
// window's edges out of reach: it opens no larger than the screen's free
// area, and never below its minimum.
WindowSize fitted(WindowSize content, WindowSize minimum) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return content;
  const QRect area = screen->availableGeometry();
  const double width = std::min<double>(pixels(content.width), area.width() - kFrameAllowance);
  const double height =
      std::min<double>(pixels(content.height), area.height() - kFrameAllowance - SettingsToolbar::kHeight);
  return {std::max(width, minimum.width), std::max(height, minimum.height)};
}

// The band the tabs sit on: the card colour over a hairline, as a title bar
// sits over a window's content.
class ToolbarStrip final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    const House::Surface s = House::surface(palette());
    QPainter painter(this);
    painter.fillRect(rect(), s.card);
    painter.fillRect(QRect(0, height() - 1, width(), 1), s.line);
  }
};

}  // namespace

SettingsWindowView::SettingsWindowView(const SettingsWindowLayout& layout, SettingsWindowEvents events, Panes panes,
                                       Desktop desktop)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint),
      events_(std::move(events)),
      panes_(panes),
      reported_(fitted(layout.contentSize, layout.minimumContentSize)) {
  // A main window is read as a frame, not as a filler inside one; set
  // before anything that announces a change, which would fix its kind.
  HouseAccessibility::setRole(*this, QAccessible::Window);
  setWindowTitle(QString::fromStdString(layout.title));
  houseSurface(*this);

  auto* strip = new ToolbarStrip;
  strip->setFixedHeight(SettingsToolbar::kHeight);
  toolbar_ = new SettingsToolbar;
  auto* band = new QHBoxLayout(strip);
  band->setContentsMargins(8, 4, 8, 4);
  band->addStretch(1);
  band->addWidget(toolbar_, 0, Qt::AlignVCenter);
  band->addStretch(1);

  stack_ = new QStackedWidget;
  for (QWidget* pane : panes_) stack_->addWidget(pane);
  QObject::connect(toolbar_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(strip);
  column->addWidget(stack_, 1);

  setMinimumSize(pixels(layout.minimumContentSize.width),
                 pixels(layout.minimumContentSize.height) + SettingsToolbar::kHeight);
  // The size it opens at is no change of the user's to keep: only a resize
  // from here on is reported.
  resize(pixels(reported_.width), pixels(reported_.height) + SettingsToolbar::kHeight);

  // Shown by the user's request (a menu, a key, a second start): once
  // mapped it asks the window manager for the keys itself, so that a
  // focus-stealing rule does not leave them in the window behind.
  create();
  activation_ = new ActivationOnExpose(*this, std::move(desktop.activate));
}

SettingsWindowView::~SettingsWindowView() = default;

bool SettingsWindowView::isVisible() const { return QWidget::isVisible(); }

bool SettingsWindowView::isKeyWindow() const {
  // An open popup (a menu, a list of choices) takes Escape and the shortcuts
  // before the window does.
  return QWidget::isVisible() && isActiveWindow() && QApplication::activePopupWidget() == nullptr;
}

std::optional<SettingsTab> SettingsWindowView::selectedTab() const { return toolbar_->selectedTab(); }

void SettingsWindowView::selectTab(SettingsTab tab) { toolbar_->selectTab(tab); }

WindowSize SettingsWindowView::contentSize() const {
  return {static_cast<double>(width()), static_cast<double>(height() - SettingsToolbar::kHeight)};
}

void SettingsWindowView::center() { centerOnScreen(*this); }

void SettingsWindowView::makeKeyAndOrderFront() {
  if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
  activation_->request();
}

void SettingsWindowView::performClose() { close(); }

void SettingsWindowView::closeEvent(QCloseEvent* event) {
  // Only hidden: the same window, on the same tab, comes back on the next show.
  activation_->cancel();
  if (events_.willClose) events_.willClose();
  event->accept();
}

void SettingsWindowView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const WindowSize now = contentSize();
  if (now == reported_) return;
  reported_ = now;
  if (events_.didResize) events_.didResize(now);
}

}  // namespace tavelin::app
