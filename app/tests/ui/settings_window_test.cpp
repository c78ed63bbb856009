/*
 * Drives the settings window end to end: a controller built from a temporary core, a fake desktop
 * and typing window, the Qt window factory with its panes, and application key monitors fed by a
 * translator. Tests open the window through the controller, find it among the top-level widgets,
 * press keys at its QWindow and read the saved size back from the core's JSON file. They cover the
 * title, size and tab list as accessibility sees them, keyboard tab navigation, closing with
 * Ctrl+W or Escape, a sheet taking Escape first, and saving resized content sizes within the
 * minimum.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <sstream>

#include <tavelin/config.hpp>

#include "controllers/settings/SettingsWindowController.hpp"
#include "fakes/FakeBundle.hpp"
#include "fakes/FakeDesktop.hpp"
#include "fakes/FakeTypingWindowPresence.hpp"
#include "fakes/TempCore.hpp"
#include "platform/OperatingSystem.hpp"
#include "platform/linux/qt/QtKeyMonitors.hpp"
#include "platform/linux/qt/QtPasteboard.hpp"
#include "ui/AboutPane.hpp"
#include "ui/QtEventLoop.hpp"
#include "ui/settings/PlaceholderPane.hpp"
#include "ui/settings/QtSettingsWindowFactory.hpp"
#include "ui/settings/SettingsPanes.hpp"
#include "ui/settings/SettingsToolbar.hpp"
#include "ui/settings/SettingsWindowView.hpp"

namespace tavelin::app {
namespace {

using testing::processEventsUntil;

struct FixedSystem final : OperatingSystem {
  // A fixed version string keeps the About pane independent of the host system.
  std::string versionDescription() const override { return "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0"; }
};

// Qt's reading of a press, as the X translator gives it: Meta is Super.
std::optional<KeyEvent> translate(const QKeyEvent& e) {
  std::uint32_t modifiers = 0;
  if (e.modifiers().testFlag(Qt::MetaModifier)) modifiers |= cmd_key;
  if (e.modifiers().testFlag(Qt::AltModifier)) modifiers |= option_key;
  if (e.modifiers().testFlag(Qt::ShiftModifier)) modifiers |= shift_key;
  if (e.modifiers().testFlag(Qt::ControlModifier)) modifiers |= control_key;
  // The lowercased name of the key alone, for example "w" for Key_W, given without modifiers.
  const std::string bare = QKeySequence(e.key()).toString().toLower().toStdString();
  std::uint32_t code = 0;
  // Only keys that need telling apart by code get one; all others keep code 0 and are identified
  // by their bare text.
  switch (e.key()) {
    case Qt::Key_Escape: code = kKeyCodeEscape; break;
    case Qt::Key_Tab:
    // Tab and Backtab share one code, and the Shift modifier distinguishes them.
    case Qt::Key_Backtab: code = kKeyCodeTab; break;
    case Qt::Key_PageUp: code = kKeyCodePageUp; break;
    case Qt::Key_PageDown: code = kKeyCodePageDown; break;
    default: break;
  }
  return KeyEvent{code, modifiers, e.text().toStdString(), bare};
}

// The controller, the Qt window with its panes and the application's key
// monitors together, on a real core with its file.
class SettingsWindowViewTest : public ::testing::Test {
 protected:
  // Looks the window up among the top-level widgets each time, and throws if none exists yet, for
  // example before the first show.
  SettingsWindowView& view() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* settings = dynamic_cast<SettingsWindowView*>(w)) return *settings;
    }
    throw std::logic_error("no settings window");
  }

  void showWithTheKeys(std::optional<SettingsTab> tab = std::nullopt) {
    controller->show(tab);
    // Waits until the window is active, so that its key monitors receive presses.
    ASSERT_TRUE(processEventsUntil([&] { return view().isActiveWindow(); }));
  }

  // The default modifier is Ctrl, so press(Qt::Key_6) means Ctrl+6.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(view().windowHandle(), key, modifiers);
  }

  // Rereads the file on every call. If the file cannot be parsed, it returns a default size, so
  // polling simply keeps waiting.
  WindowSize savedSize() const {
    std::stringstream file;
    file << std::ifstream(temp.path).rdbuf();
    const auto settings = settings_from_json(file.str());
    return settings ? settings->settings_window : WindowSize{};
  }

  testing::TempCore temp;
  testing::FakeBundle bundle;
  FixedSystem system;
  testing::FakeDesktop desktop;
  QtPasteboard pasteboard;
  // The panes borrow the core, clock, pasteboard and the temporary folder's paths, so they are
  // declared after temp.
  SettingsPanes panes{{.about = {*temp.core, bundle, system, desktop, temp.clock, pasteboard,
                                 temp.folder / "Tavelin.log", temp.folder.path().string()}}};
  QtKeyMonitors keyMonitors{translate};
  QtSettingsWindowFactory windows{panes};
  testing::TypingWindowUp typingWindow;
  int& typingWindowHides = typingWindow.hides;
  // Declared last, because it is built from the core, desktop, monitors, window factory and typing
  // window above it.
  std::shared_ptr<SettingsWindowController> controller =
      SettingsWindowController::make({*temp.core, desktop, keyMonitors, windows, typingWindow});
};

TEST_F(SettingsWindowViewTest, OpensTitledAtTheStoredSizeWithSixNamedTabsAndTheirPanes) {
  showWithTheKeys();
  SettingsWindowView& window = view();
  EXPECT_EQ(window.windowTitle(), "Tavelin Settings");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window) << "a frame, not a filler";
  EXPECT_EQ(window.contentSize(), (WindowSize{600, 500}));
  // The minimum is a 520 by 420 content area plus the toolbar's height.
  EXPECT_EQ(window.minimumSize(), QSize(520, 420 + SettingsToolbar::kHeight));
  // Opening the settings window hides the typing window once.
  EXPECT_EQ(typingWindowHides, 1);

  // A screen reader finds a list of page tabs named by their labels, the
  // one shown selected.
  QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(&window.toolbar());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
  std::vector<std::string> names;
  for (int i = 0; i < tabs->childCount(); ++i) {
    QAccessibleInterface* tab = tabs->child(i);
    // Invisible tab items are skipped, and every visible one must be a named page tab.
    if (tab->state().invisible) continue;
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    // Only the General tab is reported as selected.
    EXPECT_EQ(static_cast<bool>(tab->state().selected), i == rawValue(SettingsTab::general));
    names.push_back(tab->text(QAccessible::Name).toStdString());
  }
  EXPECT_THAT(names, ::testing::ElementsAre("General", "Sequences", "Global", "Terminal", "Permission", "About"));

  EXPECT_NE(dynamic_cast<AboutPane*>(&window.pane(SettingsTab::about)), nullptr);
  auto* global = dynamic_cast<PlaceholderPane*>(&window.pane(SettingsTab::global));
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->title().text(), "Global keys");
}

TEST_F(SettingsWindowViewTest, CtrlDigitsPickTabsCtrlWClosesAndTheTabSurvivesClosing) {
  showWithTheKeys();
  SettingsWindowView& window = view();
  EXPECT_TRUE(window.pane(SettingsTab::general).isVisible());

  press(Qt::Key_6);
  EXPECT_EQ(window.selectedTab(), SettingsTab::about);
  EXPECT_TRUE(window.pane(SettingsTab::about).isVisible());
  EXPECT_FALSE(window.pane(SettingsTab::general).isVisible());

  press(Qt::Key_3);
  EXPECT_EQ(window.selectedTab(), SettingsTab::global);
  // Ctrl+1 with Alt or Shift added, and Meta+1 alone, are not tab shortcuts. After them, and after
  // Ctrl+7, which is past the six tabs, Global is still selected.
  for (const Qt::KeyboardModifiers passedOn : {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier),
                                               Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
                                               Qt::KeyboardModifiers(Qt::MetaModifier)}) {
    press(Qt::Key_1, passedOn);
  }
  press(Qt::Key_7);
  EXPECT_EQ(window.selectedTab(), SettingsTab::global);

  // Ctrl+W hides the window and stops key monitoring.
  press(Qt::Key_W);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(controller->isMonitoringKeys());

  showWithTheKeys();
  EXPECT_EQ(&view(), &window) << "the window is kept, not made again";
  EXPECT_EQ(window.selectedTab(), SettingsTab::global);
  EXPECT_TRUE(window.pane(SettingsTab::global).isVisible());
}

TEST_F(SettingsWindowViewTest, TheTabsAreReachedWithTabAndMovedAlongWithTheArrows) {
  // Opening on About places focus in the toolbar, and the test relies on that start.
  showWithTheKeys(SettingsTab::about);
  SettingsWindowView& window = view();
  QWidget& about = window.pane(SettingsTab::about);
  auto focusIn = [](const QWidget& area) {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == &area || area.isAncestorOf(focused));
  };
  ASSERT_TRUE(focusIn(window.toolbar()));
  press(Qt::Key_Tab, Qt::NoModifier);
  EXPECT_TRUE(focusIn(about)) << "Tab goes on into the pane";
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(focusIn(window.toolbar()));
  // Left moves to the previous tab, which from About is Permission.
  press(Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(window.selectedTab(), SettingsTab::permissions);
  EXPECT_TRUE(window.pane(SettingsTab::permissions).isVisible());
}

TEST_F(SettingsWindowViewTest, CtrlTabMovesAlongTheTabsAndEscapeClosesASheetBeforeTheWindow) {
  showWithTheKeys(SettingsTab::general);
  SettingsWindowView& window = view();
  // Ctrl+Tab goes from General to Sequences, Ctrl+PageDown on to Global, and Ctrl+Shift+Backtab
  // back to Sequences.
  press(Qt::Key_Tab);
  EXPECT_EQ(window.selectedTab(), SettingsTab::sequences);
  press(Qt::Key_PageDown);
  EXPECT_EQ(window.selectedTab(), SettingsTab::global);
  press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.selectedTab(), SettingsTab::sequences);

  // A sheet in front takes Escape for itself.
  QDialog sheet(&window);
  // A window-modal child dialog stands in for a sheet over the settings window.
  sheet.setWindowModality(Qt::WindowModal);
  sheet.show();
  ASSERT_TRUE(processEventsUntil([&] { return sheet.isActiveWindow(); }));
  QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_TRUE(window.isVisible());

  // The offscreen platform has no window manager to hand the keys back.
  window.activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow(); }));
  // With no sheet in front, Escape closes the window and stops monitoring.
  press(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(controller->isMonitoringKeys());
}

TEST_F(SettingsWindowViewTest, ResizingSavesTheContentSizeInTheFile) {
  showWithTheKeys();
  SettingsWindowView& window = view();
  // The window includes the toolbar, so its height is the content height plus
  // SettingsToolbar::kHeight, and 560 is what gets saved.
  window.resize(700, 560 + SettingsToolbar::kHeight);
  ASSERT_TRUE(processEventsUntil([&] { return savedSize() == WindowSize{700, 560}; }))
      << savedSize().width << "×" << savedSize().height;
  EXPECT_EQ(temp.core->settings().settings_window, (WindowSize{700, 560}));

  // Never below the minimum.
  window.resize(300, 200);
  ASSERT_TRUE(processEventsUntil([&] { return savedSize() == WindowSize{520, 420}; }));
}

TEST_F(SettingsWindowViewTest, AHandEditedSizeLargerThanTheScreenOpensWithinItAndIsKept) {
  // Writes an oversized size to the store and adopts it, as if the file had been edited by hand.
  ASSERT_TRUE(temp.core->store().set_settings_window({5000, 4000}));
  temp.core->adopt(temp.core->store().settings());
  showWithTheKeys();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(view().frameGeometry().width(), area.width());
  EXPECT_LE(view().frameGeometry().height(), area.height());
  EXPECT_GE(view().contentSize().height, 420);
  // Opening is no resize of the user's: the file keeps what they wrote.
  processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(savedSize(), (WindowSize{5000, 4000}));
}

}  // namespace
}  // namespace tavelin::app
