/*
 * Builds and runs the tray icon's popup panel. The constructor lays out the header, the rows
 * grouped between rules, and the colophon, then wires each row's clicks and hovers to the model.
 * Any change published by the model, the permissions, the login item or the settings runs refresh,
 * which sets every row and label from the model and then fits and places the panel. Showing the
 * panel marks its window as key and starts the model's keys, and hiding it stops them. The model
 * sees the panel only through window_, which is cleared again in the destructor.
 */
#include "ui/MenuBarPanel.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "controllers/LoginItem.hpp"
#include "controllers/PermissionController.hpp"
#include "runtime/Core.hpp"
#include "ui/AccessiblePopups.hpp"
#include "ui/Colophon.hpp"
#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseSurface.hpp"
#include "ui/Lockup.hpp"
#include "ui/MenuBarPanelRow.hpp"
#include "ui/QtText.hpp"
#include "ui/Rule.hpp"
#include "ui/StatusLabel.hpp"
#include "ui/WindowChrome.hpp"

namespace tavelin::app {
namespace {

using Item = MenuBarPanelModel::Item;

// 11-point text in the primary ink, wrapping in the panel's width.
QLabel* sentence(const QString& text = {}) {
  auto* label = new QLabel(text);
  label->setFont(House::system(11));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  HouseInk::follow(*label, &House::Surface::text);
  return label;
}

// The rows between two rules, 5 above and below the group.
QVBoxLayout* group() {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 5, 0, 5);
  column->setSpacing(0);
  return column;
}

}  // namespace

bool MenuBarPanel::Window::isKeyWindow() const { return panel_.isVisible() && panel_.isActiveWindow(); }

void MenuBarPanel::Window::close() { panel_.hide(); }

MenuBarPanel::MenuBarPanel(Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), environment_(std::move(environment)) {
  // A window of its own to a screen reader, though a popup to the desktop.
  // (Given before anything asks for its accessible element.)
  HouseAccessibility::setRole(*this, QAccessible::Window);
  AccessiblePopups::expose(*this);
  setWindowTitle(QStringLiteral("Tavelin"));
  setAccessibleName(QStringLiteral("Tavelin"));
  houseSurface(*this);
  // Rounded, with a hairline edge that keeps it apart from a desktop of
  // the same colour.
  new WindowChrome(*this, kCornerRadius);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildHeader());
  column->addWidget(new Rule);

  auto* commands = group();
  auto* loginAndQuit = group();
  // Rows follow allItems' order. The login row goes into the second group followed by its problem
  // line, quit joins it, and every other item is a command.
  for (const Item item : MenuBarPanelModel::allItems) {
    auto* row = new MenuBarPanelRow(qtText(MenuBarPanelModel::title(item)));
    rows_[item] = row;
    QObject::connect(row, &QAbstractButton::clicked, this, [this, item] { model().perform(item); });
    row->onHover([this, item](bool entered) { entered ? model().hover(item) : model().unhover(item); });
    if (item == Item::login) {
      loginAndQuit->addWidget(row);
      loginAndQuit->addWidget(buildLoginProblem());
    } else if (item == Item::quit) {
      loginAndQuit->addWidget(row);
    } else {
      commands->addWidget(row);
    }
  }
  column->addLayout(commands);
  column->addWidget(new Rule);
  column->addLayout(loginAndQuit);
  column->addWidget(new Rule);

  auto* colophon = new QHBoxLayout;
  colophon->setContentsMargins(14, 9, 14, 10);
  colophon->addWidget(new Colophon(environment_.version, environment_.openURL));
  colophon->addStretch(1);
  column->addLayout(colophon);

  // Every row and label exists before these subscriptions, because refresh touches each of them.
  model().setWindow(&window_);
  stateObserver_ = model().state().subscribe([this](const MenuBarPanelModel::State&) { refresh(); });
  grantedObserver_ = environment_.permissions.granted().subscribe([this](const PermissionSet&) { refresh(); });
  loginObserver_ = environment_.login.enabled().subscribe([this](bool) { refresh(); });
  settingsObserver_ = environment_.core.published().subscribe([this](const Settings&) { refresh(); });
}

// The model is shared and may outlive the panel, so it must stop its keys and drop its pointer to
// window_ before that member is destroyed.
MenuBarPanel::~MenuBarPanel() {
  model().stopKeys();
  model().setWindow(nullptr);
}

QWidget* MenuBarPanel::buildHeader() {
  auto* header = new QWidget;
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(14, 12, 14, 10);
  column->setSpacing(8);
  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  line->addWidget(new Lockup(15), 0, Qt::AlignVCenter);
  line->addStretch(1);
  headerStatus_ = new StatusLabel;
  line->addWidget(headerStatus_, 0, Qt::AlignVCenter);
  column->addLayout(line);
  blockedSentence_ = sentence(qtText(MenuBarPanelModel::kBlockedSentence));
  column->addWidget(blockedSentence_);
  return header;
}

QWidget* MenuBarPanel::buildLoginProblem() {
  loginProblem_ = new QWidget;
  auto* line = new QHBoxLayout(loginProblem_);
  line->setContentsMargins(14, 0, 14, 6);
  line->setSpacing(8);
  line->addWidget(new StatusLabel(Status::failed), 0, Qt::AlignTop);
  loginProblemText_ = sentence();
  line->addWidget(loginProblemText_, 1);
  loginProblem_->hide();
  return loginProblem_;
}

void MenuBarPanel::refresh() {
  const MenuBarPanelModel& panel = model();
  const bool operational = panel.isOperational();
  headerStatus_->setStatus(panel.headerStatus());
  headerStatus_->setToolTip(qtText(panel.headerTooltip()));
  blockedSentence_->setVisible(!operational);

  // This is the same model as panel; its published state supplies the highlight and the login
  // problem.
  const auto& state = environment_.model->state().value();
  const std::vector<Item> shown = panel.items();
  for (const auto& [item, row] : rows_) {
    // Rows are built for every item and only hidden, so the set the model offers can change
    // without rebuilding anything.
    row->setVisible(std::ranges::find(shown, item) != shown.end());
    row->setHighlighted(state.highlighted == item);
    const auto trailing = panel.trailing(item);
    row->setTrailing(trailing ? std::optional(QString::fromStdString(*trailing)) : std::nullopt);
    row->setAccessibleValue(QString::fromStdString(panel.accessibilityValue(item).value_or("")));
  }
  // Requires a login row, which exists only if allItems lists that item; otherwise at throws.
  rows_.at(Item::login)->setSwitch(environment_.login.enabled().value());

  loginProblemText_->setText(QString::fromStdString(state.loginProblem.value_or("")));
  loginProblem_->setVisible(state.loginProblem.has_value());
  fit();
}

void MenuBarPanel::fit() {
  QLayout* column = layout();
  // Activating first makes the layout measure the labels just changed by refresh. The height is
  // then taken for the fixed width, because the wrapping sentences grow taller as they wrap.
  column->activate();
  const int height =
      column->hasHeightForWidth() ? column->totalHeightForWidth(kWidth) : column->totalSizeHint().height();
  setFixedSize(kWidth, height);
  // A hidden panel is sized but not moved; popUp places it before showing it.
  if (isVisible()) place();
}

void MenuBarPanel::place() {
  // The screen is chosen by the anchor's centre, or by the pointer when there is no anchor, with
  // the primary screen as the fallback. If there is no screen at all, the panel is not moved.
  const QScreen* screen = QGuiApplication::screenAt(anchor_.isEmpty() ? pointer_ : anchor_.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) move(placement(size(), anchor_, pointer_, screen->availableGeometry()));
}

// Rect bottoms are inclusive, hence the +1. For example, with available 0,0 to 1920 by 1080, an
// anchor at x 1800, y 0 and 24 tall, and a 300 by 400 panel: below = 24 + 4 = 28, and 428 ≤ 1080,
// so y = 28. x = 1800 is then clamped to 1920 − 300 = 1620.
QPoint MenuBarPanel::placement(QSize size, const QRect& anchor, QPoint pointer, const QRect& available) {
  int x = pointer.x(), y = pointer.y();
  if (!anchor.isEmpty()) {
    x = anchor.left();
    const int below = anchor.bottom() + 1 + kAnchorGap;
    y = below + size.height() <= available.bottom() + 1 ? below : anchor.top() - kAnchorGap - size.height();
  } else if (y + size.height() > available.bottom() + 1) {
    y = pointer.y() - size.height();
  }
  // The max keeps the clamp's upper bound at or above its lower bound, so a panel larger than the
  // area is pinned to its left or top edge.
  x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
  y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
  return {x, y};
}

// refresh comes first because fit sets the size that place uses; fit itself does not place a
// hidden panel. The pointer is recorded for trays that give no anchor.
void MenuBarPanel::popUp(const QRect& anchor) {
  anchor_ = anchor;
  pointer_ = QCursor::pos();
  refresh();
  place();
  show();
  raise();
}

void MenuBarPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model().windowDidBecomeKey();
  model().startKeys();
}

void MenuBarPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  model().stopKeys();
}

// The mask follows the rounded outline, so the corners outside it are neither drawn nor clickable.
// It is remade on every resize because fit changes the height.
void MenuBarPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void MenuBarPanel::mousePressEvent(QMouseEvent* event) {
  // A click on the icon while the panel is up only closes it: handed on to
  // the icon, it would open the panel again at once.
  if (!rect().contains(event->position().toPoint()) && anchor_.contains(event->globalPosition().toPoint())) {
    // The press is outside the panel but on the icon; this attribute stops Qt from replaying it to
    // the widget beneath.
    setAttribute(Qt::WA_NoMouseReplay);
  }
  QWidget::mousePressEvent(event);
}

}  // namespace tavelin::app
