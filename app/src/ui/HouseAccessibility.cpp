/*
 * Gives Qt accessible interfaces for widgets that ask for them. `setRole` installs a factory once
 * and stores a role as a widget property; when Qt asks the factory for an object's interface,
 * non-editable combo boxes get a `PickerInterface`, widgets carrying the property get a
 * `WidgetInterface`, and all others get Qt's own. A `WidgetInterface` whose widget implements
 * `AccessibleItems` presents those items as children: each is an `ItemInterface` created on first
 * request, registered with Qt, and kept by index until the widget interface is destroyed.
 * `itemsChanged` tells listening clients to read the widget again.
 */
#include "ui/HouseAccessibility.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>
#include <map>

#include "ui/AccessibleItems.hpp"

namespace tavelin::app {
namespace {

// Name of the dynamic property holding the role, stored as an int.
constexpr const char* kRoleProperty = "houseAccessibleRole";

// Declared ahead because `WidgetInterface::child` creates items, and it is defined after this
// class.
class ItemInterface;

// The widget itself: its role from the property, its name from
// accessibleName (a button's text without one), its items as children, its
// value when it is read as a field, and a button's press and toggle.
class WidgetInterface final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  WidgetInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  ~WidgetInterface() override {
    // Every item interface this widget registered is deleted along with it.
    for (const auto& [index, id] : children_) QAccessible::deleteAccessibleInterface(id);
  }

  // Null when the widget does not implement `AccessibleItems`; each override then falls back to
  // `QAccessibleWidget`'s behaviour.
  AccessibleItems* items() const { return dynamic_cast<AccessibleItems*>(widget()); }
  QWidget* view() const { return widget(); }

  int childCount() const override {
    if (const AccessibleItems* all = items()) return all->accessibleItemCount();
    return QAccessibleWidget::childCount();
  }
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override {
    if (const AccessibleItems* all = items()) {
      // Qt passes screen coordinates, while item rects are widget-local; items are scanned in
      // order and the first one containing the point wins.
      const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
      for (int i = 0; i < all->accessibleItemCount(); ++i) {
        if (all->accessibleItemRect(i).contains(local)) return child(i);
      }
      // A point on the widget but off every item is answered with no child, not with one of the
      // widget's real child widgets.
      return nullptr;
    }
    return QAccessibleWidget::childAt(x, y);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
      // Mnemonic markers are removed: a button text "&Open" is read as "Open".
      if (const QAbstractButton* b = button()) return QString(b->text()).remove(QLatin1Char('&'));
    }
    if (t == QAccessible::Value) {
      // A widget implementing `AccessibleValue` reports that value, not the text Qt would give.
      if (const AccessibleValue* field = valued()) return field->accessibleValue();
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (const QAbstractButton* b = button(); b && b->isCheckable()) {
      state.checkable = true;
      state.checked = b->isChecked();
    }
    // A valued widget is marked read-only, matching the text interface below that ignores every
    // edit.
    if (valued()) state.readOnly = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The text interface is offered only to valued widgets, so other widgets are not read as
    // fields.
    if (type == QAccessible::TextInterface && valued()) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The press of a button (a toggle too for a checkable one), before
  // the widget's own actions.
  QStringList actionNames() const override {
    QStringList names;
    if (const QAbstractButton* b = button(); b && b->isEnabled()) {
      names << pressAction();
      // Both names are offered for a checkable button, and both perform the same click below.
      if (b->isCheckable()) names << toggleAction();
    }
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    QAbstractButton* b = button();
    if (b && b->isEnabled() && (name == pressAction() || name == toggleAction())) {
      // `click()` toggles a checkable button and emits `clicked`, the same path as a mouse press.
      b->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

  // The value of a field, read-only.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // The cursor stays at 0 and all moves are ignored; characters have no screen rects and no point
  // maps to an offset.
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // `end` is exclusive: "abcdef" with start 1 and end 4 gives "bcd".
  QString text(int start, int end) const override { return fieldText().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(fieldText().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
  const AccessibleValue* valued() const { return dynamic_cast<const AccessibleValue*>(widget()); }
  QString fieldText() const {
    const AccessibleValue* field = valued();
    return field ? field->accessibleValue() : QString();
  }

  // Item index to registered interface id; mutable because the const `child()` fills it.
  mutable std::map<int, QAccessible::Id> children_;
};

// A picker: named by its label, its choice as its value (Qt's own names it
// by its choice on this system), the list it opens as its child.
class PickerInterface final : public QAccessibleWidget {
 public:
  // Only non-editable combo boxes get here; `factory` leaves editable ones to Qt.
  explicit PickerInterface(QComboBox* picker) : QAccessibleWidget(picker, QAccessible::ComboBox) {}

  QComboBox* picker() const { return static_cast<QComboBox*>(widget()); }

  int childCount() const override { return 1; }
  // The popup's view is the only child, whether shown or not.
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == picker()->view() ? 0 : -1;
  }
  QString text(QAccessible::Text t) const override {
    // An accessible name takes precedence; without one, the name is the current choice, same as
    // the value.
    if (t == QAccessible::Name && !picker()->accessibleName().isEmpty()) return picker()->accessibleName();
    if (t == QAccessible::Name || t == QAccessible::Value) return picker()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded exactly while the popup view is visible.
    state.expanded = picker()->view()->isVisible();
    return state;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction()) {
      // Both actions open the popup.
      picker()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

class ItemInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // `child()` is const but `parent()` must return a non-const interface, hence the cast.
  ItemInterface(const WidgetInterface* parent, int index) : parent_(const_cast<WidgetInterface*>(parent)), index_(index) {}

  // Checked on every call: the item count can shrink after this interface was made, and an index
  // past the new count turns invalid rather than being deleted.
  bool isValid() const override { return parent_->isValid() && parent_->items() && index_ < count(); }
  // An item has no QObject of its own; Qt reaches it only through its parent.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent_->window(); }
  QAccessibleInterface* parent() const override { return parent_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return parent_->items()->accessibleItemName(index_);
    if (t == QAccessible::Description) return parent_->items()->accessibleItemDescription(index_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = parent_->items()->accessibleItemRect(index_);
    // Item rects are widget-local; Qt expects screen coordinates.
    return QRect(parent_->view()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    return isValid() ? parent_->items()->accessibleItemRole(index_) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    // Hidden with its widget (a list on another tab) or scrolled out of it.
    state.invisible = !isValid() || !parent_->view()->isVisible();
    // A valid item on a visible widget whose rect misses the widget's area is scrolled away:
    // invisible and offscreen.
    if (!state.invisible && !parent_->view()->rect().intersects(parent_->items()->accessibleItemRect(index_))) {
      state.invisible = state.offscreen = true;
    }
    if (isValid() && role() == QAccessible::Button) {
      state.checkable = true;
      // A Button item reports checked state from the items.
      state.checked = parent_->items()->accessibleItemChecked(index_);
    }
    if (isValid() && role() == QAccessible::PageTab) {
      state.selectable = true;
      state.selected = parent_->items()->accessibleItemSelected(index_);
      state.focusable = true;
      // A tab counts as focused only when it is the selected one and the widget holds focus.
      state.focused = state.selected && parent_->view()->hasFocus();
    }
    if (role() == QAccessible::ListItem && selectable()) {
      state.selectable = true;
      state.selected = parent_->items()->accessibleItemSelected(index_);
      state.focusable = true;
      // A list item counts as focused only when the items mark it and the widget holds focus.
      state.focused = parent_->view()->hasFocus() && parent_->items()->accessibleItemFocused(index_);
    }
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only pressable roles get an action interface; every other item returns null.
    return type == QAccessible::ActionInterface && (role() == QAccessible::Button || role() == QAccessible::PageTab ||
                                                    (role() == QAccessible::ListItem && selectable()))
               ? static_cast<QAccessibleActionInterface*>(this)
               : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Presses are forwarded only while the index is still valid.
    if (name == pressAction() && isValid()) parent_->items()->pressAccessibleItem(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  int count() const { return parent_->items()->accessibleItemCount(); }
  bool selectable() const { return isValid() && parent_->items()->accessibleItemsSelectable(); }

  WidgetInterface* parent_;
  int index_;
};

QAccessibleInterface* WidgetInterface::child(int index) const {
  // A widget without items keeps its real child widgets.
  if (!items()) return QAccessibleWidget::child(index);
  // Out-of-range indexes give no child instead of creating an interface.
  if (index < 0 || index >= childCount()) return nullptr;
  auto found = children_.find(index);
  if (found == children_.end()) {
    // Made and registered once per index; later calls reuse the same id, so clients see a stable
    // object per item.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new ItemInterface(this, index));
    found = children_.emplace(index, id).first;
  }
  return QAccessible::accessibleInterface(found->second);
}

int WidgetInterface::indexOfChild(const QAccessibleInterface* child) const {
  if (!items()) return QAccessibleWidget::indexOfChild(child);
  // Only children already created can be found; any other interface gives -1.
  for (const auto& [index, id] : children_) {
    if (QAccessible::accessibleInterface(id) == child) return index;
  }
  return -1;
}

// Returning null lets Qt fall back to its own interface for the object.
QAccessibleInterface* factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  // Editable combo boxes are left to Qt's interface.
  if (auto* picker = qobject_cast<QComboBox*>(widget); picker && !picker->isEditable()) return new PickerInterface(picker);
  const QVariant role = widget->property(kRoleProperty);
  // Widgets without a role property keep Qt's interface.
  if (!role.isValid()) return nullptr;
  // The stored int is turned back into the role enum.
  return new WidgetInterface(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void HouseAccessibility::install() {
  // A function-local static installs the factory exactly once, however many widgets set a role.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

void HouseAccessibility::setRole(QWidget& widget, QAccessible::Role role) {
  // The factory is installed before the property is set, so it is in place before the widget's
  // interface is first asked for.
  install();
  widget.setProperty(kRoleProperty, static_cast<int>(role));
}

void HouseAccessibility::itemsChanged(QWidget& widget) {
  // Nothing is sent when no assistive client is listening.
  if (!QAccessible::isActive()) return;
  // A name-change event on the widget prompts clients to read it and its items again.
  QAccessibleEvent event(&widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tavelin::app
