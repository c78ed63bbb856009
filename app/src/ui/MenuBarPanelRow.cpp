/*
 * Implements one row of the tray panel: a title on the left, plus either trailing text in the
 * monospaced face or a switch on the right. The row is measured with the same fonts it is painted
 * with. The panel drives it through setters that ignore unchanged values, and it reports hover
 * through the onHover callback. A process-wide accessibility factory shows each row as a button
 * whose focus follows the highlight, since the row never takes Qt focus.
 */
#include "ui/MenuBarPanelRow.hpp"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseSwitch.hpp"

namespace tavelin::app {
namespace {

QFont trailingFont() { return House::mono(11); }

// The row as a screen reader meets it: a button with the row's title as its
// name, its state word as its value, and pressing it as its action.
class RowInterface final : public QAccessibleWidget {
 public:
  explicit RowInterface(MenuBarPanelRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    // The cast holds because rowFactory makes this interface only for MenuBarPanelRow objects.
    const auto* row = static_cast<const MenuBarPanelRow*>(widget());
    if (t == QAccessible::Name) return row->text();
    if (t == QAccessible::Value) return row->accessibleValue();
    return QAccessibleWidget::text(t);
  }
  // The highlighted row is where the keyboard is: the panel's keys move the
  // highlight, and Return presses it.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    state.focused = static_cast<const MenuBarPanelRow*>(widget())->isHighlighted();
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // click emits clicked as a mouse press would, so the panel's model performs the item.
    if (name == pressAction()) static_cast<MenuBarPanelRow*>(widget())->click();
  }
};

// Returning null for any other object leaves it to Qt's other factories.
QAccessibleInterface* rowFactory(const QString&, QObject* object) {
  if (auto* row = dynamic_cast<MenuBarPanelRow*>(object)) return new RowInterface(row);
  return nullptr;
}

void installRowFactory() {
  // The static local makes the installation happen once, however many rows are built.
  static const bool installed = [] {
    QAccessible::installFactory(rowFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

MenuBarPanelRow::MenuBarPanelRow(const QString& title, QWidget* parent) : QAbstractButton(parent) {
  installRowFactory();
  setText(title);
  // The keyboard moves the model's highlight rather than Qt focus, which is why state reports
  // focus from isHighlighted.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_Hover);
}

QFont MenuBarPanelRow::titleFont() const { return House::system(13, highlighted_ ? QFont::DemiBold : QFont::Normal); }

// Trailing text and the switch change sizeHint, so the layout is asked to measure the row again
// before it is repainted.
void MenuBarPanelRow::changed() {
  updateGeometry();
  update();
}

void MenuBarPanelRow::setTrailing(std::optional<QString> text) {
  // refresh sets every value on each publish; returning on an equal value avoids a relayout and a
  // repeated accessibility event.
  if (text == trailing_) return;
  trailing_ = std::move(text);
  changed();
}

void MenuBarPanelRow::setSwitch(std::optional<bool> on) {
  if (on == switch_) return;
  switch_ = on;
  changed();
}

void MenuBarPanelRow::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  // Only a repaint is needed, because sizeHint always measures the DemiBold face.
  update();
  // Told as a move of the focus, so a reader says the row the keys reached.
  if (highlighted_ && isVisible() && QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void MenuBarPanelRow::setAccessibleValue(QString value) {
  if (value == value_) return;
  value_ = std::move(value);
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
  }
}

QSize MenuBarPanelRow::sizeHint() const {
  // The bold face is as tall as the regular one, so the row keeps its height
  // when highlighted.
  const QFontMetrics title(House::system(13, QFont::DemiBold));
  const QFontMetrics trailing(trailingFont());
  int line = std::max(title.height(), trailing.height());
  // A switch raises the line height only when one is present.
  if (switch_) line = std::max(line, kSwitchSize.height());
  int width = 2 * kInsetX + title.horizontalAdvance(text());
  if (trailing_) width += kGap + trailing.horizontalAdvance(*trailing_);
  if (switch_) width += kGap + kSwitchSize.width();
  return {width, line + 2 * kInsetY};
}

void MenuBarPanelRow::paintEvent(QPaintEvent*) {
  const House::Surface s = House::surface(palette());
  QPainter painter(this);
  if (highlighted_) {
    painter.fillRect(rect(), s.raised);
    painter.fillRect(QRect(0, 0, kBarWidth, height()), House::amber500());
  }
  painter.setRenderHint(QPainter::TextAntialiasing);

  // Title and trailing text share the first baseline.
  const QFontMetrics title(titleFont());
  const QFontMetrics trailing(trailingFont());
  const int content = height() - 2 * kInsetY;
  const int lineHeight = std::max(title.height(), trailing.height());
  // The taller of the two lines is centred in the space inside the insets, and both texts sit on
  // the larger ascent so their baselines match.
  const int baseline = kInsetY + (content - lineHeight) / 2 + std::max(title.ascent(), trailing.ascent());
  const int right = width() - kInsetX;

  int titleRight = right;
  if (trailing_) {
    const int advance = trailing.horizontalAdvance(*trailing_);
    painter.setFont(trailingFont());
    painter.setPen(s.dim);
    painter.drawText(QPoint(right - advance, baseline), *trailing_);
    // Each piece drawn at the right takes its width plus a gap from the title's space.
    titleRight -= advance + kGap;
  }
  if (switch_) {
    const QRectF box(right - kSwitchSize.width(), (height() - kSwitchSize.height()) / 2.0, kSwitchSize.width(),
                     kSwitchSize.height());
    HouseSwitch::paint(painter, box, *switch_, palette());
    titleRight -= kSwitchSize.width() + kGap;
  }
  painter.setFont(titleFont());
  painter.setPen(s.text);
  // The title is elided to the room left between the left inset and titleRight; the max keeps that
  // width from going negative in a narrow row.
  const QString shown = title.elidedText(text(), Qt::ElideRight, std::max(0, titleRight - kInsetX));
  painter.drawText(QPoint(kInsetX, baseline), shown);
}

void MenuBarPanelRow::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // Hover reporting is optional: with no onHover callback set, entering and leaving only do Qt's
  // own work.
  if (hover_) hover_(true);
}

void MenuBarPanelRow::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (hover_) hover_(false);
}

}  // namespace tavelin::app
