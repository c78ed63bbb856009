#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QWidget>

#include "ui/Appearance.hpp"
#include "ui/House.hpp"
#include "ui/QtEventLoop.hpp"

namespace tavelin::app {
namespace {

TEST(House, TheEmbeddedFacesAreRegisteredAndChosenByWeight) {
  EXPECT_TRUE(House::registerFonts());
  const QFontInfo regular(House::mono(12));
  const QFontInfo bold(House::mono(12, true));
  EXPECT_EQ(regular.family(), "JetBrains Mono");
  EXPECT_EQ(bold.family(), "JetBrains Mono");
  EXPECT_LT(regular.weight(), QFont::DemiBold);
  EXPECT_GE(bold.weight(), QFont::Bold);
  EXPECT_EQ(House::mono(11).pixelSize(), 11);
}

// The copies inside the program, for a desktop without the family: each
// face is read in place and is a font the application takes.
TEST(House, TheBuiltInFacesAreFontsOfTheHouseFamily) {
  for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
    const QByteArray data = House::builtInFace(QLatin1StringView(face));
    ASSERT_GT(data.size(), 100'000) << face;
    EXPECT_FALSE(data.isDetached()) << face << " is read where it lies, not copied";
    const int id = QFontDatabase::addApplicationFontFromData(data);
    ASSERT_GE(id, 0) << face;
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{"JetBrains Mono"}) << face;
    QFontDatabase::removeApplicationFont(id);
  }
  EXPECT_TRUE(House::builtInFace(QLatin1StringView("Condensed")).isEmpty());
}

TEST(Appearance, DarkAndLightInstallTheHousePaletteAndSystemGivesThePlatformsBack) {
  const QColor platformWindow = QApplication::palette().color(QPalette::Window);
  QWidget widget;
  widget.show();
  struct Case {
    Appearance appearance;
    QColor canvas;
    bool dark;
  };
  const Case cases[] = {
      {Appearance::Dark, QColor(0x17, 0x13, 0x0F), true},
      {Appearance::Light, QColor(0xF7, 0xF4, 0xEF), false},
      {Appearance::Dark, QColor(0x17, 0x13, 0x0F), true},
      {Appearance::System, platformWindow, platformWindow.lightness() < 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.appearance));
    setAppearance(c.appearance);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), c.canvas);
    // Widgets follow on the loop's next turn, and the house surfaces with them.
    EXPECT_TRUE(testing::processEventsUntil([&] { return widget.palette().color(QPalette::Window) == c.canvas; }));
    EXPECT_EQ(House::surface(widget.palette()).text, House::surface(c.dark).text);
  }
}

// The contrast ratio as accessibility guidelines define it, and the house
// palette measured with it: the focus ink stands out at least 3:1 from every
// surface a control sits on or is filled with, in both appearances, and the
// primary button's ring (its label ink) from its amber.
TEST(House, ContrastOfTheFocusInkAgainstEverySurface) {
  EXPECT_NEAR(House::contrast(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(House::contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  EXPECT_NEAR(House::contrast(House::amber500(), House::amber500()), 1.0, 1e-9);
  for (const bool dark : {true, false}) {
    const House::Surface s = House::surface(dark);
    for (const QColor& surface : {s.canvas, s.card, s.hover, s.raised, s.line}) {
      EXPECT_GE(House::contrast(s.focus(), surface), 3.0) << (dark ? "dark " : "light ") << surface.name().toStdString();
    }
    EXPECT_NE(s.focus(), s.amberText) << "focus is not the amber of recording or selection";
    EXPECT_NE(s.focus(), House::amber500());
  }
  for (const QColor& amber : {House::amber500(), House::amber600()}) {
    EXPECT_GE(House::contrast(House::onAmber(), amber), 3.0);
  }
}

}  // namespace
}  // namespace tavelin::app
