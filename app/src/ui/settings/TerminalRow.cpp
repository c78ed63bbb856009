/*
 * Shows one terminal of the settings list as a single focusable row, filled from a
 * TerminalPaneModel::Row, and passes every click, key, hover, focus change and accessibility
 * action to the Actions callbacks instead of changing anything itself. setRow is where the labels,
 * fonts, visibility and focus policy are set, so the constructor ends with it and each later
 * update calls it again with the row read anew. Assistive tools see the row through
 * TerminalRowInterface, a button with no children whose name, selected state and actions are asked
 * of the row. After detach, the hover, focus, click, key, button and doAction paths check
 * detached_ and call nothing.
 */
#include "ui/settings/TerminalRow.hpp"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseInk.hpp"
#include "ui/HouseRow.hpp"
#include "ui/QtText.hpp"

namespace tavelin::app {
namespace {

// The list (the parent's contents rect) is a rounded card; its rows draw
// inside that shape.
constexpr qreal kListRadius = 12;

// The terminal's icon, or a dashed rounded square where it has none.
class TerminalIcon final : public QWidget {
 public:
  explicit TerminalIcon(const QIcon& icon, QWidget* parent = nullptr) : QWidget(parent), icon_(icon) {
    // Fixed at kIconSize square, so rows with and without an icon line up.
    setFixedSize(TerminalRow::kIconSize, TerminalRow::kIconSize);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A null icon means the terminal has none, and the dashed outline is drawn in its place.
    if (!icon_.isNull()) {
      icon_.paint(&painter, rect());
      return;
    }
    QPen dashed(House::surface(palette()).line, 1);
    dashed.setDashPattern({2, 2});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // Insetting by 2.5 makes the 20-pixel square a 15-pixel one at half-pixel coordinates, where
    // the 1-pixel pen covers whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
  }

 private:
  QIcon icon_;
};

// One line of text cut in its middle when it does not fit.
class MiddleElidedLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  // Only 24 pixels wide at least, so the layout can squeeze a long bundle id and let paintEvent
  // elide it instead of widening the row.
  QSize minimumSizeHint() const override { return {24, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Elided to the current width on every paint, so the cut follows resizes while text() keeps
    // the whole string.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
  }
};

// The row as one element: a button, selected when it is the default, whose
// press makes it the default and whose named actions are the row's own.
// Its labels and controls are not read on their own.
class TerminalRowInterface final : public QAccessibleWidget {
 public:
  explicit TerminalRowInterface(TerminalRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

  TerminalRow* row() const { return static_cast<TerminalRow*>(widget()); }
  // With no children reported, the labels and buttons are not read on their own.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    // Only the name is the row's own text; every other text comes from QAccessibleWidget.
    return t == QAccessible::Name ? row()->accessibleText() : QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    // selected follows isDefault, so the default row is read as the selected one.
    state.selected = row()->row().isDefault;
    return state;
  }
  QStringList actionNames() const override { return row()->actionNames(); }
  void doAction(const QString& name) override { row()->doAction(name); }
  QStringList keyBindingsForAction(const QString& name) const override {
    // Remove is bound to Delete and every other action, press included, to Return, as
    // keyPressEvent handles them.
    if (name == qtText(TerminalPaneModel::kRemove)) return {QStringLiteral("Delete")};
    return {QStringLiteral("Return")};
  }
};

QAccessibleInterface* rowInterface(const QString&, QObject* object) {
  // Qt asks each installed factory with the class name and object; returning null for anything not
  // a TerminalRow leaves other widgets to their usual interfaces.
  if (auto* row = dynamic_cast<TerminalRow*>(object)) return new TerminalRowInterface(row);
  return nullptr;
}

}  // namespace

TerminalRow::TerminalRow(const TerminalPaneModel::Row& row, const QIcon& icon, Actions actions, QWidget* parent)
    : QWidget(parent),
      row_(row),
      icon_(icon),
      actions_(std::move(actions)),
      name_(new QLabel),
      bundleId_(new MiddleElidedLabel),
      makeDefault_(new QPushButton(qtText(TerminalPaneModel::kMakeDefault))),
      remove_(new QPushButton(qtText(TerminalPaneModel::kRemove))),
      tag_(new QLabel),
      note_(new QLabel) {
  // A function-local static runs the lambda once per process, on the first row built, so the
  // factory is installed once however many rows are made.
  static const bool installed = [] {
    QAccessible::installFactory(rowInterface);
    return true;
  }();
  (void)installed;
  // WA_Hover makes Qt send enter and leave events, which go on to actions_.enter and
  // actions_.leave.
  setAttribute(Qt::WA_Hover);

  name_->setTextFormat(Qt::PlainText);
  // nameInk_ is kept so setRow can switch the name between text and dim ink; the other labels stay
  // dim.
  nameInk_ = HouseInk::follow(*name_, &House::Surface::text);
  bundleId_->setFont(House::mono(10));
  HouseInk::follow(*bundleId_, &House::Surface::dim);
  tag_->setFont(House::mono(10));
  HouseInk::follow(*tag_, &House::Surface::dim);
  note_->setFont(House::system(11));
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::PlainText);
  HouseInk::follow(*note_, &House::Surface::dim);
  for (QPushButton* control : {makeDefault_, remove_}) {
    HouseQuietButtonStyle::apply(*control);
    // Buttons never take the focus, so the row itself stays the keyboard target.
    control->setFocusPolicy(Qt::NoFocus);
    // An invisible control keeps its place, so the row does not shift as the
    // mouse moves over the list.
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
  }
  QObject::connect(makeDefault_, &QPushButton::clicked, this, [this] {
    // Checked at click time, so a detached row's buttons still click but pass nothing on.
    if (!detached_) actions_.makeDefault();
  });
  QObject::connect(remove_, &QPushButton::clicked, this, [this] {
    if (!detached_) actions_.remove();
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(HouseRow::kPadding);
  column->setSpacing(3);
  auto* line = new QHBoxLayout;
  line->setSpacing(10);
  line->addWidget(new TerminalIcon(icon_), 0, Qt::AlignVCenter);
  line->addWidget(name_, 0, Qt::AlignVCenter);
  // Only the bundle id has stretch 1: it takes the spare width and is the one that shrinks and
  // elides.
  line->addWidget(bundleId_, 1, Qt::AlignVCenter);
  line->addWidget(makeDefault_, 0, Qt::AlignVCenter);
  line->addWidget(remove_, 0, Qt::AlignVCenter);
  line->addWidget(tag_, 0, Qt::AlignVCenter);
  column->addLayout(line);
  auto* noteLine = new QHBoxLayout;
  // Indents the note by the icon's width plus the line's spacing, 20 + 10 = 30, so it starts under
  // the name.
  noteLine->setContentsMargins(kIconSize + 10, 0, 0, 0);
  noteLine->addWidget(note_);
  column->addLayout(noteLine);
  setRow(row);
}

void TerminalRow::setRow(const TerminalPaneModel::Row& row) {
  row_ = row;
  name_->setText(QString::fromStdString(row.terminal.name));
  name_->setFont(House::system(12, row.isDefault ? QFont::DemiBold : QFont::Normal));
  // A terminal that is not installed has its name drawn dim.
  nameInk_->setInk(row.terminal.isInstalled() ? &House::Surface::text : &House::Surface::dim);
  bundleId_->setText(QString::fromStdString(row.bundleIdShown.value_or("")));
  // The tooltip keeps the whole id, since the label may show it cut.
  bundleId_->setToolTip(bundleId_->text());
  tag_->setText(QString::fromStdString(row.tag.value_or("")));
  tag_->setVisible(row.tag.has_value());
  note_->setText(QString::fromStdString(row.note.value_or("")));
  // The note shows only on the default row, and only when there is one.
  note_->setVisible(row.isDefault && row.note.has_value());
  makeDefault_->setVisible(row.showsMakeDefault());
  remove_->setVisible(row.showsRemove());
  // Only one row is a Tab stop; the others take the focus from a click or an
  // arrow key.
  setFocusPolicy(row.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  // paintEvent reads isDefault, hovered and focused, so the new row is repainted.
  update();
}

QMenu* TerminalRow::contextMenu() {
  auto* menu = new QMenu(this);
  // Entries follow the offer flags, not which buttons are visible at the moment.
  if (row_.offersMakeDefault) {
    menu->addAction(qtText(TerminalPaneModel::kMakeDefault), menu, actions_.makeDefault);
  }
  if (row_.offersRemove) {
    menu->addAction(qtText(TerminalPaneModel::kRemoveFromList), menu, actions_.remove);
  }
  return menu;
}

QStringList TerminalRow::actionNames() const {
  // press comes first; the others are added as offered, so a row offering only Remove gives press,
  // then Remove.
  QStringList names{QAccessibleActionInterface::pressAction()};
  if (row_.offersMakeDefault) names << qtText(TerminalPaneModel::kMakeDefault);
  if (row_.offersRemove) names << qtText(TerminalPaneModel::kRemove);
  return names;
}

void TerminalRow::doAction(const QString& name) {
  // Names the row does not offer do nothing; press and Make Default both reach
  // actions_.makeDefault.
  if (detached_ || !actionNames().contains(name)) return;
  if (name == qtText(TerminalPaneModel::kRemove)) {
    actions_.remove();
  } else {
    actions_.makeDefault();
  }
}

QString TerminalRow::accessibleText() const {
  // Joined with ", ": a default row with a bundle id and a note but no tag reads name, id, note.
  QStringList parts{QString::fromStdString(row_.terminal.name)};
  if (row_.bundleIdShown) parts << QString::fromStdString(*row_.bundleIdShown);
  if (row_.tag) parts << QString::fromStdString(*row_.tag);
  if (row_.isDefault && row_.note) parts << QString::fromStdString(*row_.note);
  return parts.join(QStringLiteral(", "));
}

void TerminalRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (parentWidget()) {
    QPainterPath card;
    // contentsRect is in the parent's coordinates; translating by -pos() brings it into the row's,
    // so a row at y 40 gets a card starting at y -40 and only the first and last rows have their
    // corners cut.
    card.addRoundedRect(QRectF(parentWidget()->contentsRect()).translated(-pos()), kListRadius, kListRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(card);
  }
  // Selected when it is the default, highlighted while the model says it is hovered or focused.
  HouseRow::paint(painter, rect(), palette(), row_.isDefault, row_.hovered || row_.focused, true);
}

void TerminalRow::enterEvent(QEnterEvent*) {
  if (!detached_ && actions_.enter) actions_.enter();
}

void TerminalRow::leaveEvent(QEvent*) {
  if (!detached_ && actions_.leave) actions_.leave();
}

void TerminalRow::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the row, so a press dragged out and let go elsewhere does
  // nothing.
  if (!detached_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) actions_.makeDefault();
}

void TerminalRow::keyPressEvent(QKeyEvent* event) {
  // Any modifier other than the keypad one sends the key to QWidget, so Shift+Delete is not taken
  // as Remove while keypad Enter still is.
  if (detached_ || event->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Up asks for -1 and Down for +1; the row leaves moving the focus to the callback.
      if (actions_.step) actions_.step(event->key() == Qt::Key_Up ? -1 : 1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A key for an action the row does not offer is taken and does nothing.
      if (row_.offersMakeDefault) actions_.makeDefault();
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      if (row_.offersRemove) actions_.remove();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TerminalRow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (!detached_ && actions_.focus) actions_.focus();
}

void TerminalRow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (!detached_ && actions_.unfocus) actions_.unfocus();
}

void TerminalRow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = contextMenu();
  // WA_DeleteOnClose frees a shown menu once it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (menu->actions().isEmpty()) {
    // A menu with no entries is freed at once instead of shown.
    delete menu;
    return;
  }
  menu->popup(event->globalPos());
}

}  // namespace tavelin::app
