#pragma once

#include <QProxyStyle>

class QAbstractButton;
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

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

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
};

}  // namespace tavelin::app
