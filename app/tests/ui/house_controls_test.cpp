/*
 * Checks the house look and the shared controls by grabbing widgets into images and sampling
 * single pixels against the House palette colours, by comparing size hints with font metrics plus
 * fixed padding, and by asking the widget style for scroll bar sub-control rectangles. The
 * accessibility case reads each control's role and name through QAccessible, and the segmented
 * case drives clicks and setSelection to see which changes report back through the callback.
 * Widgets are shown before any pixel is read, so the grabbed image holds what the style actually
 * paints.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include "ui/Appearance.hpp"
#include "ui/Colophon.hpp"
#include "ui/DetailRow.hpp"
#include "ui/Eyebrow.hpp"
#include "ui/House.hpp"
#include "ui/HouseButtonStyles.hpp"
#include "ui/HouseSegmented.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/HouseTextField.hpp"
#include "ui/Lockup.hpp"
#include "ui/Mark.hpp"
#include "ui/OutboundLink.hpp"
#include "ui/RevealButton.hpp"
#include "ui/StatusLabel.hpp"

namespace tavelin::app {
namespace {

// Samples the middle column three pixels below the top edge, away from the label drawn at
// mid-height, so the colour read is the control's surface rather than its text.
QColor centre(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixelColor(image.width() / 2, 3);
}

// Medium stays regular while DemiBold and Black both come out bold, so the cut is at semibold; the
// mark's colour also flips between the dark and the light surface.
TEST(House, MonoTakesTheBoldFaceFromSemiboldUp) {
  EXPECT_FALSE(House::mono(12, QFont::Medium).bold());
  EXPECT_TRUE(House::mono(12, QFont::DemiBold).bold());
  EXPECT_TRUE(House::mono(12, QFont::Black).bold());
  EXPECT_EQ(House::surface(true).mark, House::amber500());
  EXPECT_EQ(House::surface(false).mark, House::onAmber());
}

TEST(HouseStyle, DrawsPrimarySecondaryAndQuietButtonsApart) {
  QWidget window;
  // The window gets the dark house palette so the surfaces painted match House::surface(true)
  // below.
  window.setPalette(housePalette(true));
  auto* primary = new QPushButton(QStringLiteral("Save"), &window);
  auto* secondary = new QPushButton(QStringLiteral("Cancel"), &window);
  auto* quiet = new QPushButton(QStringLiteral("Reset"), &window);
  HousePrimaryButtonStyle::apply(*primary);
  HouseSecondaryButtonStyle::apply(*secondary);
  HouseQuietButtonStyle::apply(*quiet);
  auto* column = new QVBoxLayout(&window);
  for (QPushButton* button : {primary, secondary, quiet}) column->addWidget(button);
  // Showing the window lets the layout size the buttons and the style paint them before grab()
  // reads pixels.
  window.show();

  const House::Surface s = House::surface(true);
  // rgb() drops alpha, so only the red, green and blue channels are compared.
  EXPECT_EQ(centre(*primary).rgb(), House::amber500().rgb());
  EXPECT_EQ(centre(*secondary).rgb(), s.raised.rgb());
  EXPECT_EQ(centre(*quiet).rgb(), s.canvas.rgb()) << "a quiet button has no surface";
  EXPECT_EQ(primary->font().weight(), QFont::DemiBold);
  EXPECT_EQ(quiet->font().pixelSize(), 11);
  // Padding 18 and 7 around the label; 6 and 4 for the quiet one.
  const auto label = [](QPushButton* button) {
    return QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
  };
  // Worked: 18 on each side gives 36 across, 7 above and below gives 14 down; the quiet button's 6
  // and 4 give 12 and 8.
  EXPECT_EQ(primary->sizeHint(), label(primary) + QSize(36, 14));
  EXPECT_EQ(quiet->sizeHint(), label(quiet) + QSize(12, 8));

  // Disabled, the primary button gives up its amber.
  primary->setEnabled(false);
  // A disabled primary button is painted on the card colour instead of amber.
  EXPECT_EQ(centre(*primary).rgb(), s.card.rgb());
}

TEST(HouseStyle, ScrollBarsAreThinWithoutArrowsAndFieldsKeepRoomForTheirRing) {
  QScrollBar bar(Qt::Vertical);
  bar.setRange(0, 100);
  bar.setPageStep(50);
  // The bar gets its own preferred width, which must equal the house extent checked next.
  bar.resize(bar.sizeHint().width(), 200);
  EXPECT_EQ(bar.sizeHint().width(), HouseStyle::kScrollBarExtent);
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = Qt::Vertical;
  option.minimum = 0;
  option.maximum = 100;
  option.pageStep = 50;
  // sliderPosition equals the maximum, so the handle sits at the far end of the track.
  option.sliderPosition = 100;
  // The option's rectangle is set by hand to 10 by 200, so the geometry below comes from these
  // numbers and not from the bar's real size.
  option.rect = QRect(0, 0, 10, 200);
  QStyle* style = bar.style();
  // An empty rectangle for both step buttons means the style draws no arrows.
  EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty());
  EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar).isEmpty());
  // A third of the track, at the end: the handle runs the whole length.
  const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
  // With no arrows the track is the full 200; the handle is track × pageStep / (range + pageStep)
  // = 200 × 50 / 150 = 66 in integer arithmetic.
  EXPECT_EQ(handle.height(), 200 * 50 / 150);
  // QRect::bottom() is top + height − 1, so 199 is the last row of the 200-high rect: the handle
  // reaches the very end.
  EXPECT_EQ(handle.bottom(), 199);

  QLineEdit plain;
  plain.setFont(House::mono(12));
  HouseTextField house(QStringLiteral("date"));
  // The house field is taller than a plain line edit in the same font by twice kRingRoom, one
  // share above and one below, leaving space for the focus ring.
  EXPECT_EQ(house.sizeHint().height(), plain.sizeHint().height() + 2 * HouseStyle::kRingRoom);
  // The text given to the constructor becomes the placeholder, not the field's contents.
  EXPECT_EQ(house.placeholderText(), "date");
}

// Every shared control reaches a screen reader with a name (and the role
// that says what it is).
TEST(HouseAccessibility, SharedControlsAreNamed) {
  // Adding each widget to the window's layout reparents it to the window, which then deletes them
  // all when it goes out of scope.
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* save = new QPushButton(QStringLiteral("Save"));
  HousePrimaryButtonStyle::apply(*save);
  auto* status = new StatusLabel(Status::granted);
  auto* eyebrow = new Eyebrow(QStringLiteral("tavelin"));
  auto* field = new HouseTextField(QStringLiteral("org.gnome.Nautilus"));
  auto* segmented = new HouseSegmented({{0, QStringLiteral("Compact")}, {1, QStringLiteral("Grid")}}, 1, {});
  auto* row = new DetailRow(QStringLiteral("Chord"), DetailRow::valueText(QStringLiteral("Alt+Space")));
  auto* lockup = new Lockup(30, QStringLiteral("A tavelin for your desktop"));
  // A lockup with no tagline is read by the bare name alone, as the cases below expect.
  auto* wordmark = new Lockup(15);
  auto* colophon = new Colophon(QStringLiteral("2.7.1"), {});
  auto* link = new OutboundLink(QStringLiteral("Privacy Policy"), "https://example.org", {});
  auto* reveal = new RevealButton({});
  auto* mark = new Mark(32);
  for (QWidget* w : std::initializer_list<QWidget*>{save, status, eyebrow, field, segmented, row, lockup, wordmark,
                                                     colophon, link, reveal, mark}) {
    column->addWidget(w);
  }
  window.show();

  struct Case {
    QObject* object;
    QAccessible::Role role;
    QString name;
  };
  // The status label is named by its status word, a lockup joins name and tagline with an em dash,
  // and the colophon's name carries the version it was given.
  const Case cases[] = {
      {save, QAccessible::Button, "Save"},
      {status, QAccessible::StaticText, "granted"},
      {eyebrow, QAccessible::StaticText, "tavelin"},
      {field, QAccessible::EditableText, "org.gnome.Nautilus"},
      {segmented->segment(0), QAccessible::RadioButton, "Compact"},  // one of a group: it says whether it is chosen
      {&row->keyLabel(), QAccessible::StaticText, "Chord"},
      {&row->value(), QAccessible::StaticText, "Alt+Space"},
      {lockup, QAccessible::StaticText, "Tavelin — A tavelin for your desktop"},
      {wordmark, QAccessible::StaticText, "Tavelin"},
      {colophon, QAccessible::Link, "Tavelin Works, version 2.7.1"},
      {link, QAccessible::Link, "Privacy Policy"},
      {reveal, QAccessible::Button, "Show in Folder"},
      {mark, QAccessible::Graphic, "Tavelin"},
  };
  // Each case prints its expected name on failure so the control at fault can be told apart.
  for (const Case& c : cases) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(c.object);
    ASSERT_NE(element, nullptr) << c.name.toStdString();
    EXPECT_EQ(element->role(), c.role) << c.name.toStdString();
    EXPECT_EQ(element->text(QAccessible::Name), c.name);
  }

  // The status label's name follows its status; the segments say which is chosen.
  status->setStatus(Status::blocked);
  // The name is read again after setStatus, so it must follow the new status and not keep the one
  // given at construction.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), "blocked");
  // Segment 1 is the one passed as the starting selection, so it reads as checked without any
  // click.
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(segmented->segment(1))->state().checked);
}

// The numbers 10, 20 and 30 are the segments' own values; segment() and selection() look them up
// by value, not by position.
TEST(HouseSegmented, ChoosingASegmentSetsTheSelectionAndReportsIt) {
  std::vector<int> chosen;
  HouseSegmented segmented({{10, QStringLiteral("Dark")}, {20, QStringLiteral("Light")}, {30, QStringLiteral("System")}},
                           30, [&](int value) { chosen.push_back(value); });
  // The control is given a fixed width so the segments can split it.
  segmented.resize(300, 34);
  segmented.show();
  // A click calls back exactly once, with the clicked segment's value.
  QTest::mouseClick(segmented.segment(10), Qt::LeftButton);
  EXPECT_EQ(chosen, std::vector<int>{10});
  EXPECT_EQ(segmented.selection(), 10);
  EXPECT_TRUE(segmented.segment(10)->isChecked());
  EXPECT_FALSE(segmented.segment(30)->isChecked());
  // Equal shares of the width.
  EXPECT_EQ(segmented.segment(10)->width(), segmented.segment(30)->width());

  // Set from outside, it shows the value without calling back.
  segmented.setSelection(20);
  // setSelection checks segment 20, while the callback list still holds only the earlier click.
  EXPECT_TRUE(segmented.segment(20)->isChecked());
  EXPECT_EQ(chosen.size(), 1U);
}

}  // namespace
}  // namespace tavelin::app
