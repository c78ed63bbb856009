/*
 * Checks QtTypingWindow::applyChrome both ways. Without compositing, the window is exactly the
 * 500x300 content, carries a mask and is edged in the line colour. With compositing, it grows by
 * WindowChrome::kShadowRoom on every side, drops the mask, keeps the content at the same global
 * position and paints a shadow in the added room. setContentSize keeps that room, and the global
 * appearance is set back to System at the end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>

#include "ui/QtTypingWindow.hpp"
#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/WindowChrome.hpp"

namespace tavelin::app {
namespace {

// With a compositing manager the window grows by the shadow's room around
// the content, which stays where it was put; without one the window is the
// content, cut to its rounded shape and edged with a line.
TEST(TypingWindowChrome, ShadowRoomWithACompositorAndALineEdgeWithout) {
  setAppearance(Appearance::Light);
  auto* content = new QWidget;
  auto* fill = new QVBoxLayout(content);
  fill->addStretch(1);
  QtTypingWindow window(content, {500, 300}, TypingWindowStyle{}, {});
  window.applyChrome(false);
  window.move(200, 100);
  window.show();
  ASSERT_TRUE(testing::processEventsUntil([&] { return window.isVisible(); }));
  EXPECT_EQ(window.size(), QSize(500, 300));
  EXPECT_FALSE(window.mask().isEmpty());
  const QPoint contentAt = content->mapToGlobal(QPoint(0, 0));

  const House::Surface light = House::surface(false);
  // The palette may follow Appearance::Light only after events run, so the grab waits until the
  // canvas matches or the wait times out.
  testing::processEventsUntil([&] { return House::surface(window.palette()).canvas == light.canvas; });
  const QImage plain = window.grab().toImage();
  EXPECT_EQ(plain.pixelColor(250, 0).rgb(), light.line.rgb()) << "the top edge";
  EXPECT_EQ(plain.pixelColor(0, 150).rgb(), light.line.rgb()) << "the left edge";
  EXPECT_EQ(plain.pixelColor(250, 150).rgb(), light.canvas.rgb());

  window.applyChrome(true);
  const int room = WindowChrome::kShadowRoom;
  // The room is added on both sides of each axis, so the window is the content size plus 2 * room
  // in width and height.
  EXPECT_EQ(window.size(), QSize(500 + 2 * room, 300 + 2 * room));
  EXPECT_TRUE(window.mask().isEmpty());
  EXPECT_EQ(content->size(), QSize(500, 300));
  EXPECT_EQ(content->mapToGlobal(QPoint(0, 0)), contentAt);
  const QImage composited = window.grab().toImage();
  EXPECT_EQ(composited.pixelColor(room + 250, room).rgb(), light.canvas.rgb()) << "no line edge over a shadow";
  // Four pixels below the content's bottom edge lies inside the shadow room, where some alpha must
  // show.
  EXPECT_GT(composited.pixelColor(room + 250, 300 + room + 4).alpha(), 0) << "a shadow under the content";
  // The outer corner of the room is fully transparent.
  EXPECT_EQ(composited.pixelColor(0, 0).alpha(), 0);

  window.setContentSize({400, 200});
  EXPECT_EQ(window.size(), QSize(400 + 2 * room, 200 + 2 * room));
  window.applyChrome(false);
  EXPECT_EQ(window.size(), QSize(400, 200));
  setAppearance(Appearance::System);
}

}  // namespace
}  // namespace tavelin::app
