#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "controllers/MainWindowController.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/RecordedRuns.hpp"
#include "fakes/TempCore.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "ui/QtTypingWindow.hpp"
#include "ui/QtTypingWindowFactory.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

using testing::processEventsUntil;

TEST(QtTypingWindow, AFramelessToolWindowAboveTheOthersCentredAtItsSize) {
  int resigned = 0;
  int shown = 0;
  QtTypingWindow window(new QWidget, {500, 300}, TypingWindowStyle{},
                        {.didResignKey = [&](const TypingWindow&) { ++resigned; },
                         .chooseViewType = {},
                         .didShow = [&](const TypingWindow&) { ++shown; }});
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Tavelin");
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::Tool));
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::BypassWindowManagerHint)) << "no window manager to wait for when shown";

  window.setContentSize({640.4, 360.6});
  window.center();
  EXPECT_EQ(window.size(), QSize(640, 361));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window.geometry().center(), area.center());

  window.makeKeyAndOrderFront();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(shown, 0) << "reported once on screen, not when asked for";
  ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow() && shown == 1; }));

  // Another window taking the keys is reported, once.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return other.isActiveWindow(); }));
  EXPECT_EQ(resigned, 1);

  // Hidden by its controller, it reports nothing more.
  window.orderOut();
  other.close();
  processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(resigned, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(shown, 1) << "once for each showing";

  window.makeKeyAndOrderFront();
  ASSERT_TRUE(processEventsUntil([&] { return shown == 2; }));
  window.orderOut();
}

// With no window manager to move it, the window follows the pointer that
// pressed its background, until the button is let go.
TEST(QtTypingWindow, DraggedByItsBackgroundWithoutAWindowManager) {
  QtTypingWindow window(new QWidget, {500, 300}, TypingWindowStyle{}, {});
  window.move(100, 100);
  window.makeKeyAndOrderFront();
  ASSERT_TRUE(processEventsUntil([&] { return window.windowHandle()->isExposed(); }));
  const QPoint start = window.pos();

  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(&window, QPoint(50, 60));
  EXPECT_EQ(window.pos(), start + QPoint(30, 40));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(20, 20));
  const QPoint dropped = window.pos();
  QTest::mouseMove(&window, QPoint(90, 90));
  EXPECT_EQ(window.pos(), dropped) << "a move without the button does not drag";
  window.orderOut();
}

// The frame the window starts with when shown is drawn while it is hidden,
// again after anything it shows has changed, and never while it is up.
TEST(QtTypingWindow, DrawsItsNextFirstFrameWhileHidden) {
  std::vector<QImage> frames;
  QtTypingWindow::Desktop desktop{.activate = {}, .compositing = {},
                                  .setBackground = [&](std::uint64_t, const QImage& frame) { frames.push_back(frame); },
                                  .stage = std::nullopt};
  QtTypingWindow window(new QWidget, {500, 300}, TypingWindowStyle{}, {}, desktop);
  const auto settle = [] { processEventsUntil([] { return false; }, std::chrono::milliseconds(30)); };
  settle();
  ASSERT_EQ(frames.size(), 1u) << "one frame for all the changes of building it";
  EXPECT_EQ(frames[0].size(), window.size());
  EXPECT_EQ(frames[0], window.grab().toImage());

  window.makeKeyAndOrderFront();
  window.scheduleFrame();
  settle();
  EXPECT_EQ(frames.size(), 1u) << "a window that is up paints itself";

  // Hidden, it draws a frame a little later, with whatever changed meanwhile.
  window.orderOut();
  window.setContentSize({600, 400});
  settle();
  EXPECT_EQ(frames.size(), 1u) << "the desktop comes first right after hiding";
  ASSERT_TRUE(processEventsUntil([&] { return frames.size() == 2; }));
  EXPECT_EQ(frames[1].size(), window.size());
}

// A frame is drawn again only when what it would show differs from what the
// standing one shows: typing and Escape end where they began, so a chord
// soon after the hide finds no drawing under way.
TEST(QtTypingWindow, KeepsTheStandingFrameWhenItsLookIsUnchanged) {
  std::vector<QImage> frames;
  QtTypingWindow::Desktop desktop{.activate = {}, .compositing = {},
                                  .setBackground = [&](std::uint64_t, const QImage& frame) { frames.push_back(frame); },
                                  .stage = std::nullopt};
  std::string look = "reset";
  QtTypingWindow window(new QWidget, {500, 300}, TypingWindowStyle{}, {}, desktop);
  window.setLook([&] { return look; });
  // Past the delay after a hide: whatever was to be drawn has been.
  const auto settle = [] {
    processEventsUntil([] { return false; }, QtTypingWindow::kFrameAfterHiding + std::chrono::milliseconds(100));
  };
  settle();
  ASSERT_EQ(frames.size(), 1u);

  const struct {
    const char* what;
    std::string lookWhileUp;
    std::string lookAfterHiding;
    bool palette;
    std::size_t framesAfter;
  } rounds[] = {
      {"typed, then Escape: back to the look drawn", "typed g", "reset", false, 1},
      {"a different look after hiding", "typed g", "settings changed", false, 2},
      {"the same look again", "typed x", "settings changed", false, 2},
      {"the same look, a new palette", "typed x", "settings changed", true, 3},
  };
  for (const auto& round : rounds) {
    window.makeKeyAndOrderFront();
    look = round.lookWhileUp;
    window.scheduleFrame();
    if (round.palette) {
      QPalette palette = window.palette();
      palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(110));
      window.setPalette(palette);
    }
    window.orderOut();
    look = round.lookAfterHiding;
    window.scheduleFrame();
    settle();
    EXPECT_EQ(frames.size(), round.framesAfter) << round.what;
    EXPECT_EQ(window.framesDrawn(), static_cast<int>(frames.size())) << round.what;
  }
}

// The controller, the Qt window and the key monitors together: the chord
// brings the window up with the keys, Escape takes it down again, and a
// window closed from outside takes the controller's key monitor with it.
class TypingWindowControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller->build();
    ASSERT_NE(qtWindow(), nullptr);
  }

  QtTypingWindow* qtWindow() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* typing = dynamic_cast<QtTypingWindow*>(w)) return typing;
    }
    return nullptr;
  }
  bool press(std::uint32_t keyCode) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, keyCode, 0, 0, QString());
    QCoreApplication::sendEvent(qtWindow()->windowHandle(), &event);
    return event.isAccepted() && pressed;
  }

  testing::TempCore temp;
  Core& core = *temp.core;
  testing::FakeDesktop desktop;
  testing::RecordedRuns ran;
  bool pressed = false;
  // Key code 53 is Escape whatever the keyboard; the native codes are
  // handed over as they are.
  QtKeyMonitors keyMonitors{[this](const QKeyEvent& e) -> std::optional<KeyEvent> {
    pressed = true;
    return KeyEvent{e.nativeScanCode(), 0, "", ""};
  }};
  QtTypingWindowFactory windows{core};
  std::shared_ptr<MainWindowController> controller =
      MainWindowController::make({core, desktop, temp.clock, keyMonitors, windows, ran.runner(), {}});
};

TEST_F(TypingWindowControllerTest, TheChordShowsTheWindowWithTheKeysAndEscapeHidesIt) {
  EXPECT_FALSE(qtWindow()->isVisible());
  controller->toggle();
  EXPECT_TRUE(qtWindow()->isVisible());
  ASSERT_TRUE(processEventsUntil([&] { return qtWindow()->isActiveWindow(); }));
  EXPECT_TRUE(controller->isMonitoringKeys());

  press(kKeyCodeEscape);
  EXPECT_FALSE(qtWindow()->isVisible());
  EXPECT_FALSE(controller->isMonitoringKeys());
}

TEST_F(TypingWindowControllerTest, AWindowClosedFromOutsideIsTakenDownByItsController) {
  controller->toggle();
  ASSERT_TRUE(processEventsUntil([&] { return qtWindow()->isActiveWindow(); }));
  qtWindow()->close();
  EXPECT_FALSE(qtWindow()->isVisible());
  EXPECT_FALSE(controller->isMonitoringKeys());
  // And it comes back on the next chord.
  controller->toggle();
  EXPECT_TRUE(qtWindow()->isVisible());
  controller->toggle();
}

// A desktop that keeps the window mapped in a hiding place and brings it out
// on the chord itself (sway's scratchpad): the window is mapped once, coming
// up with the keys unasked is the chord, the desktop says when the keys went
// elsewhere, and a quit is not refused by the window that stays mapped.
TEST(QtTypingWindowOnAStage, TheDesktopShowsItAndSaysWhenItLostTheKeys) {
  testing::TempCore temp;
  testing::FakeDesktop desktop;
  testing::RecordedRuns ran;
  QtKeyMonitors keyMonitors{[](const QKeyEvent&) -> std::optional<KeyEvent> { return std::nullopt; }};
  bool out = false;  // what the desktop has done with the window
  int stowed = 0, presented = 0;
  std::function<void()> focusLost;
  QtTypingWindow::Desktop stageDesktop{
      .activate = nullptr, .compositing = nullptr, .setBackground = nullptr,
      .stage = QtTypingWindow::Desktop::Stage{.ready = [&] { return out; },
                                              .stow = [&] { ++stowed; },
                                              .present = [&] { ++presented; },
                                              .center = [] {},
                                              .watchFocusLost = [&](std::function<void()> lost) { focusLost = std::move(lost); }}};
  QtTypingWindowFactory windows{*temp.core, {}, stageDesktop};
  const auto controller =
      MainWindowController::make({*temp.core, desktop, temp.clock, keyMonitors, windows, ran.runner(), {}});
  controller->build();
  QtTypingWindow* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* typing = dynamic_cast<QtTypingWindow*>(w)) window = typing;
  }
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(focusLost);
  EXPECT_TRUE(window->QWidget::isVisible()) << "mapped for the desktop to take in";
  EXPECT_FALSE(controller->isVisible());

  // The keys of the first mapping, before the desktop has it out, are no chord.
  window->activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }));
  EXPECT_FALSE(controller->isVisible());

  // The chord: the desktop brings it out and it gets the keys.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return other.isActiveWindow(); }));
  EXPECT_FALSE(controller->isVisible()) << "the toolkit's losing of the keys is not the desktop's word";
  out = true;
  window->activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return controller->isVisible(); }));
  EXPECT_TRUE(controller->isMonitoringKeys());
  EXPECT_EQ(presented, 0) << "the desktop showed it already";

  // Another window has the keys, as the desktop says: the window goes back.
  focusLost();
  EXPECT_FALSE(controller->isVisible());
  EXPECT_FALSE(controller->isMonitoringKeys());
  EXPECT_EQ(stowed, 1);
  EXPECT_TRUE(window->QWidget::isVisible());

  // From the tray the window is asked for.
  out = false;
  controller->showFromMenuBar();
  EXPECT_EQ(presented, 1);
  controller->hide(false);

  // Quitting closes every open window; this one does not refuse.
  EXPECT_TRUE(window->close());
}

}  // namespace
}  // namespace tavelin::app
