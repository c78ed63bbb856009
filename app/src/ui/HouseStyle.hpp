#pragma once

#include <QProxyStyle>

class QAbstractButton;
class QApplication;
class QPainter;
class QWidget;

namespace tavelin::app {

// The one place the house look of Qt's own controls is decided: push
// buttons in their three looks, text fields and boxes, pickers, segments and
// thin scroll bars without arrows. Colours are taken from the house palette
// of the widget being drawn, so a change of appearance needs no restyling.
class HouseStyle final : public QProxyStyle {
 public:
  // What a push button is drawn as; a button given none is secondary, or
  // destructive where a dialog's button box gives it the destructive role.
  enum class Look { secondary, primary, quiet, segment, destructive };

  HouseStyle();

  static void setLook(QAbstractButton& button, Look look);
  static Look lookOf(const QWidget* widget);

  // A text field that draws its focus ring outside its rounded field keeps
  // this much room around it.
  static constexpr int kRingRoom = 4;
  static void setRingRoom(QWidget& field);
  // The room `widget` keeps around itself for its ring: kRingRoom or 0.
  static int ringRoomOf(const QWidget* widget);

  static constexpr int kScrollBarExtent = 10;

  // Whether `widget` shows the keyboard's place: it has the focus and did
  // not get it from a click (a control the pointer just used needs no ring;
  // one a window opened on, or Tab reached, does).
  static bool showsFocus(const QWidget& widget);
  // The one focus ring of the house: 2 wide, centred on `outline`, in `ink`.
  // Drawn 2 outside a control that keeps ring room, else 2 inside its edge in
  // its label's ink, so it contrasts with whatever it touches.
  static void paintFocusRing(QPainter& painter, const QRectF& outline, double radius, const QColor& ink);
  static constexpr double kFocusRingWidth = 2;

  void polish(QWidget* widget) override;
  void polish(QApplication* application) override;
  void unpolish(QApplication* application) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

 protected:
  // Notes how each widget got the focus, for showsFocus.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavelin::app
