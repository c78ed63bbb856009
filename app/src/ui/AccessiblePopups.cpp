/*
 * Lets a screen reader find chosen popup windows by replacing the application's accessible
 * interface. The replacement lists Qt's own children first, then every visible top-level widget
 * marked by expose(). The marked list is rebuilt on each call, so a popup drops out as soon as it
 * hides.
 */
#include "ui/AccessiblePopups.hpp"

#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace tavelin::app {
namespace {

constexpr const char* kExposedProperty = "accessiblePopup";

// Popups appear in topLevelWidgets() order.
QWidgetList exposedPopups() {
  QWidgetList shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->property(kExposedProperty).toBool()) shown << window;
  }
  return shown;
}

// The application as Qt presents it, followed by the exposed popups on screen.
class ApplicationInterface final : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(exposedPopups().size());
  }
  // Example: with 2 own children, index 3 maps to the second shown popup, and an index past the
  // popups gives nullptr.
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleApplication::childCount();
    if (index < own) return QAccessibleApplication::child(index);
    const QWidgetList popups = exposedPopups();
    return index - own < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index - own)) : nullptr;
  }
  // A child that is neither Qt's nor a shown popup, or a null child, gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (const int index = QAccessibleApplication::indexOfChild(child); index >= 0) return index;
    if (!child) return -1;
    const auto at = static_cast<int>(exposedPopups().indexOf(qobject_cast<QWidget*>(child->object())));
    return at < 0 ? -1 : QAccessibleApplication::childCount() + at;
  }
};

// The factory answers only for qApp. Every other object gets nullptr, which leaves it to Qt's
// other factories.
QAccessibleInterface* applicationFactory(const QString&, QObject* object) {
  return object != nullptr && object == qApp ? new ApplicationInterface : nullptr;
}

}  // namespace

void AccessiblePopups::expose(QWidget& popup) {
  // The function-local static installs the factory once per process, however many popups are
  // exposed.
  static const bool installed = [] {
    QAccessible::installFactory(applicationFactory);
    // The application's element may have been made before this factory was
    // there: dropped, the next one asked for is made by the factory.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    // An interface that is already this class is kept. Deleting it would only make another of the
    // same kind.
    if (application && !dynamic_cast<ApplicationInterface*>(application)) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(application));
    }
    return true;
  }();
  (void)installed;
  // The mark takes effect on the next query; nothing is announced.
  popup.setProperty(kExposedProperty, true);
}

}  // namespace tavelin::app
