#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMetaEnum>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/QtEventLoop.hpp"

namespace tavelin::app::testing {

// The class names of the controls in `root` that the keyboard can reach but a
// screen reader would announce without a name: a view passes when this is
// empty. A control that hands its focus to another is judged by that one.
inline std::vector<std::string> unnamedReachableControls(const QWidget& root) {
  std::vector<std::string> unnamed;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() || widget->focusProxy()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr || accessible->text(QAccessible::Name).isEmpty()) {
      unnamed.emplace_back(widget->metaObject()->className());
    }
  }
  return unnamed;
}

// What the keyboard meets going through `root` with Tab: each stop as a
// screen reader would announce it, "role name: Name". Starts from the first
// stop, goes round once (at most 200 presses) and stops where it started or
// when the focus leaves `root`. `root` must be in an active window.
struct TabWalk {
  std::vector<std::string> stops;
  // Stops a screen reader would announce without a name.
  std::vector<std::string> unnamed;
  // Controls that take Tab, are shown and enabled, yet were never reached.
  std::vector<std::string> missed;
};

inline std::string announced(QWidget& widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
  if (!accessible) return std::string(widget.metaObject()->className()) + " (no accessible element)";
  const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(accessible->role());
  return std::string(role ? role : "?") + ": " +
         accessible->text(QAccessible::Name).toStdString();
}

inline TabWalk tabWalk(QWidget& root) {
  TabWalk walk;
  const auto inside = [&](const QWidget* w) { return w && (w == &root || root.isAncestorOf(w)); };
  // The first stop: the first control of the window's focus chain inside root.
  QWidget* first = nullptr;
  for (QWidget* w = root.window()->nextInFocusChain(); w != root.window(); w = w->nextInFocusChain()) {
    if (inside(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()) {
      first = w;
      break;
    }
  }
  if (!first) return walk;
  first->setFocus(Qt::TabFocusReason);
  std::vector<const QWidget*> reached;
  for (int press = 0; press < 200; ++press) {
    QWidget* focused = QApplication::focusWidget();
    if (!inside(focused) || (press > 0 && focused == first)) break;
    reached.push_back(focused);
    const std::string stop = announced(*focused);
    walk.stops.push_back(stop);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused);
    if (!accessible || accessible->text(QAccessible::Name).isEmpty()) walk.unnamed.push_back(stop);
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() || !widget->isEnabled() ||
        widget->focusProxy()) {
      continue;
    }
    if (std::ranges::find(reached, widget) == reached.end()) walk.missed.push_back(announced(*widget));
  }
  return walk;
}

// Tab, from the active window of `pane`, reaches every control it holds, and
// each stop has a name.
inline void expectTabReachesEveryControlNamed(QWidget& pane) {
  pane.activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return pane.isActiveWindow(); }));
  const TabWalk walk = tabWalk(pane);
  EXPECT_THAT(walk.unnamed, ::testing::IsEmpty());
  EXPECT_THAT(walk.missed, ::testing::IsEmpty());
  EXPECT_FALSE(walk.stops.empty());
}

}  // namespace tavelin::app::testing
