/*
 * A tab bar that draws its own tabs. Each tab shows a settings symbol above its label, with a fill
 * for the selected or hovered tab and a focus ring on the selected one under keyboard focus. Tabs
 * are added in allSettingsTabs order at construction. hovered_ is set by mouse move and leave
 * events and read by paintEvent. A change of tab is announced to screen readers as a selection of
 * that child.
 */
#include "ui/settings/SettingsToolbar.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/QtText.hpp"
#include "ui/settings/SettingsSymbol.hpp"

namespace tavelin::app {
namespace {

constexpr int kSymbol = 20;
constexpr int kMinimumTabWidth = 66;
constexpr int kLabelPadding = 12;  // each side of the label
constexpr int kTabHeight = 48;
constexpr double kRadius = 7;

QFont labelFont() { return House::system(11); }

}  // namespace

SettingsToolbar::SettingsToolbar(QWidget* parent) : QTabBar(parent) {
  // Before anything that announces a change, which would fix the element's kind.
  HouseAccessibility::setRole(*this, QAccessible::PageTabList);
  setDrawBase(false);
  setExpanding(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  setMouseTracking(true);
  // The bar takes focus by tabbing, not by a click.
  setFocusPolicy(Qt::TabFocus);
  setFont(labelFont());
  for (const SettingsTab tab : allSettingsTabs) {
    const std::string_view text = settingsTabLabel(tab);
    const QString label = qtText(text);
    addTab(label);
  }
  QObject::connect(this, &QTabBar::currentChanged, this, [this](int index) {
    // Skipped when no assistive tool listens, and for index -1, which means there is no current
    // tab.
    if (!QAccessible::isActive() || index < 0) return;
    QAccessibleEvent selected(this, QAccessible::Selection);
    selected.setChild(index);
    QAccessible::updateAccessibility(&selected);
  });
}

QSize SettingsToolbar::tabSizeHint(int index) const {
  const int label = QFontMetrics(labelFont()).horizontalAdvance(tabText(index));
  // A 30-pixel label gives 54, which is raised to the 66 minimum; a 50-pixel label gives 74.
  return {std::max(kMinimumTabWidth, label + 2 * kLabelPadding), kTabHeight};
}

void SettingsToolbar::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(labelFont());
  const bool keyboardFocus = HouseStyle::showsFocus(*this);
  for (int i = 0; i < count(); ++i) {
    // Insetting by 2 on each side leaves 4 pixels between neighbouring fills.
    const QRect r = tabRect(i).adjusted(2, 0, -2, 0);
    const bool selected = i == currentIndex();
    const bool hovered = i == hovered_ && isEnabled();
    if (selected || hovered) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(selected ? s.raised : s.hover);
      painter.drawRoundedRect(QRectF(r), kRadius, kRadius);
    }
    if (selected && keyboardFocus) {
      HouseStyle::paintFocusRing(painter, QRectF(r).adjusted(1, 1, -1, -1), kRadius - 1, s.focus());
    }
    const QColor symbolInk = selected ? s.amberText : hovered ? s.text : s.dim;
    const QColor labelInk = selected || hovered ? s.text : s.dim;
    if (const auto tab = settingsTab(i)) {
      SettingsSymbol::paint(painter, *tab, QRectF(r.center().x() - kSymbol / 2.0, r.top() + 6, kSymbol, kSymbol),
                            symbolInk);
    }
    painter.setPen(labelInk);
    // The label starts 3 below the symbol, 29 from the tab's top; in a 48-high tab its box is 37
    // high.
    painter.drawText(QRect(r.left(), r.top() + 6 + kSymbol + 3, r.width(), r.height() - kSymbol - 11),
                     Qt::AlignHCenter | Qt::AlignTop, tabText(i));
  }
}

void SettingsToolbar::mouseMoveEvent(QMouseEvent* event) {
  QTabBar::mouseMoveEvent(event);
  const int now = tabAt(event->position().toPoint());
  // Repaints only when the pointer crosses into another tab or off all tabs, where tabAt gives -1.
  if (now != hovered_) {
    hovered_ = now;
    update();
  }
}

void SettingsToolbar::leaveEvent(QEvent* event) {
  QTabBar::leaveEvent(event);
  hovered_ = -1;
  update();
}

}  // namespace tavelin::app
