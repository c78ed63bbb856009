#include "ui/HouseAccessibility.hpp"

#include <QAccessibleWidget>
#include <QWidget>
#include <map>

#include "ui/AccessibleItems.hpp"

namespace tavelin::app {
namespace {

constexpr const char* kRoleProperty = "houseAccessibleRole";

class ItemInterface;

// The widget itself: its role from the property, its name from
// accessibleName, and its items as children.
class WidgetInterface final : public QAccessibleWidget {
 public:
  WidgetInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  ~WidgetInterface() override {
    for (const auto& [index, id] : children_) QAccessible::deleteAccessibleInterface(id);
  }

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
      const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
      for (int i = 0; i < all->accessibleItemCount(); ++i) {
        if (all->accessibleItemRect(i).contains(local)) return child(i);
      }
      return nullptr;
    }
    return QAccessibleWidget::childAt(x, y);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !widget()->accessibleName().isEmpty()) return widget()->accessibleName();
    return QAccessibleWidget::text(t);
  }

 private:
  mutable std::map<int, QAccessible::Id> children_;
};

class ItemInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ItemInterface(const WidgetInterface* parent, int index) : parent_(const_cast<WidgetInterface*>(parent)), index_(index) {}

  bool isValid() const override { return parent_->isValid() && parent_->items() && index_ < count(); }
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
    return QRect(parent_->view()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    return isValid() ? parent_->items()->accessibleItemRole(index_) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !isValid() || !parent_->view()->isVisible();
    if (isValid() && role() == QAccessible::Button) {
      state.checkable = true;
      state.checked = parent_->items()->accessibleItemChecked(index_);
    }
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface && role() == QAccessible::Button
               ? static_cast<QAccessibleActionInterface*>(this)
               : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) parent_->items()->pressAccessibleItem(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  int count() const { return parent_->items()->accessibleItemCount(); }

  WidgetInterface* parent_;
  int index_;
};

QAccessibleInterface* WidgetInterface::child(int index) const {
  if (!items()) return QAccessibleWidget::child(index);
  if (index < 0 || index >= childCount()) return nullptr;
  auto found = children_.find(index);
  if (found == children_.end()) {
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new ItemInterface(this, index));
    found = children_.emplace(index, id).first;
  }
  return QAccessible::accessibleInterface(found->second);
}

int WidgetInterface::indexOfChild(const QAccessibleInterface* child) const {
  if (!items()) return QAccessibleWidget::indexOfChild(child);
  for (const auto& [index, id] : children_) {
    if (QAccessible::accessibleInterface(id) == child) return index;
  }
  return -1;
}

QAccessibleInterface* factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  const QVariant role = widget->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new WidgetInterface(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void HouseAccessibility::install() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

void HouseAccessibility::setRole(QWidget& widget, QAccessible::Role role) {
  install();
  widget.setProperty(kRoleProperty, static_cast<int>(role));
}

void HouseAccessibility::itemsChanged(QWidget& widget) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(&widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tavelin::app
