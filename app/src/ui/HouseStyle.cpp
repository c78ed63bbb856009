/*
 * A QProxyStyle over Fusion that draws push buttons, standalone line edits, text boxes,
 * non-editable combo boxes, scroll bars and tooltips the house's way, and passes everything else
 * to Fusion. A button's look is read from a dynamic property set by setLook, or else from its
 * button-box role. Ring room is another property: it widens a field's size hint and insets its
 * panel. Keyboard-only focus rings rely on an application event filter, installed in
 * polish(QApplication*), that marks focus gained by mouse click; showsFocus reads that mark. Size
 * hints, content rects and painting share the same padding numbers so that they agree.
 */
#include "ui/HouseStyle.hpp"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <algorithm>

#include "ui/House.hpp"
#include "ui/HouseAccessibility.hpp"

namespace tavelin::app {
namespace {

// Names of dynamic properties; setters and readers must use the same string, because an unknown
// name just reads back as an invalid QVariant.
constexpr const char* kLookProperty = "houseLook";
constexpr const char* kRingProperty = "houseRingRoom";
constexpr const char* kClickFocusProperty = "houseFocusFromClick";
// Inner padding of a text box, returned through PM_DefaultFrameWidth with one extra for its 1-wide
// border.
constexpr int kTextBoxPadding = 6;

// Padding added around a button's contents in its size hint; painting uses only paddingX, to inset
// the text.
struct ButtonMetrics {
  int paddingX, paddingY;
};

ButtonMetrics metricsOf(HouseStyle::Look look) {
  switch (look) {
    case HouseStyle::Look::primary:
    case HouseStyle::Look::secondary:
    case HouseStyle::Look::destructive: return {18, 7};
    case HouseStyle::Look::quiet: return {6, 4};
    case HouseStyle::Look::segment: return {8, 5};
  }
  // Covers a value outside the enum, such as an arbitrary int read back from the property and cast
  // to Look.
  return {18, 7};
}

// A push button the house draws: every QPushButton, and any other button
// that was given a look.
bool isHouseButton(const QWidget* widget) {
  // A QPushButton with no look property still counts; lookOf then gives it secondary, or
  // destructive if it sits in a button box.
  return widget && (qobject_cast<const QPushButton*>(widget) || widget->property(kLookProperty).isValid());
}

// Standalone line edits; the ones inside pickers and spin boxes are part of
// those controls.
bool isHouseField(const QWidget* widget) {
  // The parent checks keep this style from painting a second panel inside a combo box or spin box,
  // whose frame Fusion draws.
  return qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QComboBox*>(widget->parentWidget()) &&
         !qobject_cast<const QAbstractSpinBox*>(widget->parentWidget());
}

int ringRoom(const QWidget* widget) {
  // Only a widget marked by setRingRoom reserves kRingRoom on each side; any other widget, or a
  // null one, gets 0.
  return widget && widget->property(kRingProperty).toBool() ? HouseStyle::kRingRoom : 0;
}

bool isTextBox(const QWidget* widget) {
  return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// Borders are drawn inside the shape's outline.
QRectF inside(const QRect& rect, double lineWidth = 1) {
  // A pen centred on the rect's edge would draw half outside it; insetting by half the width keeps
  // the whole stroke inside, for example 0.5 on each side for width 1.
  const double half = lineWidth / 2;
  return QRectF(rect).adjusted(half, half, -half, -half);
}

void roundedPanel(QPainter* painter, const QRect& rect, double radius, const QColor& fill, const QColor& border) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // An invalid colour means no border or no fill; callers pass {} to get that.
  painter->setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
  painter->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
  // Only a bordered panel is inset, so a fill-only panel covers the full rect.
  painter->drawRoundedRect(border.isValid() ? inside(rect) : QRectF(rect), radius, radius);
  painter->restore();
}

void ring(QPainter* painter, const QRectF& outline, double radius, const QColor& colour) {
  HouseStyle::paintFocusRing(*painter, outline, radius, colour);
}

bool focusShown(const QStyleOption& option, const QWidget* widget) {
  // With a null widget, focus shows whenever the state says so; otherwise, focus gained by a mouse
  // click shows no ring.
  return option.state.testFlag(QStyle::State_HasFocus) && (!widget || HouseStyle::showsFocus(*widget));
}

// The ring of a control without ring room: 2 inside its edge (so an amber
// edge of its own stays in sight), with `radius` the control's own.
QRectF innerRing(const QRect& rect, double radius, double& ringRadius) {
  // The ring's centre line sits 2 plus half its width in from the edge, so the whole stroke lies
  // inside; its radius shrinks by the same inset but never goes below 1.
  const double inset = 2 + HouseStyle::kFocusRingWidth / 2;
  ringRadius = std::max(1.0, radius - inset);
  return QRectF(rect).adjusted(inset, inset, -inset, -inset);
}

void chevronDown(QPainter* painter, const QRectF& box, const QColor& ink) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF c = box.center();
  // Three points make a V that is 7 wide and 3.5 tall, centred on the box.
  const QPointF points[] = {{c.x() - 3.5, c.y() - 1.5}, {c.x(), c.y() + 2}, {c.x() + 3.5, c.y() - 1.5}};
  painter->drawPolyline(points, 3);
  painter->restore();
}

void paintButton(const QStyleOptionButton& option, QPainter* painter, const QWidget* widget, HouseStyle::Look look,
                 const QStyle* style) {
  const House::Surface s = House::surface(option.palette);
  const bool enabled = option.state.testFlag(QStyle::State_Enabled);
  const bool pressed = option.state.testFlag(QStyle::State_Sunken);
  const bool on = option.state.testFlag(QStyle::State_On);
  QColor ink;
  switch (look) {
    case HouseStyle::Look::primary:
      // A disabled primary button drops the amber fill for the card colour.
      roundedPanel(painter, option.rect, 8, !enabled ? s.card : pressed ? House::amber600() : House::amber500(), {});
      ink = enabled ? House::onAmber() : s.dim;
      break;
    case HouseStyle::Look::secondary:
      roundedPanel(painter, option.rect, 8, pressed ? s.hover : s.raised, s.line);
      ink = enabled ? s.text : s.dim;
      break;
    case HouseStyle::Look::destructive: {
      const QColor danger = House::statusColor(Status::failed, s);
      // Same shape as primary, with the failed-status colour in place of amber.
      roundedPanel(painter, option.rect, 8, !enabled ? s.card : pressed ? danger.darker(115) : danger, {});
      ink = enabled ? QColor(Qt::white) : s.dim;
      break;
    }
    // A quiet button draws no surface at all; only its ink shows its state.
    case HouseStyle::Look::quiet: ink = pressed ? s.text : s.dim; break;
    case HouseStyle::Look::segment:
      // An unchecked segment draws nothing, so whatever is behind it shows through.
      if (on) roundedPanel(painter, option.rect, 6, s.raised, House::amber500());
      ink = on && enabled ? s.text : s.dim;
      break;
  }
  if (focusShown(option, widget)) {
    if (look == HouseStyle::Look::quiet) {
      // Nothing of its own to stand off from: the ring is its edge.
      ring(painter, inside(option.rect, HouseStyle::kFocusRingWidth), 6, s.focus());
    } else {
      double radius = 0;
      // Segments are rounded 6 and the other looks 8, matching their panels.
      const QRectF outline = innerRing(option.rect, look == HouseStyle::Look::segment ? 6 : 8, radius);
      // On an enabled primary button, the ring uses the on-amber ink so it stands out against the
      // amber fill.
      ring(painter, outline, radius, look == HouseStyle::Look::primary && enabled ? House::onAmber() : s.focus());
    }
  }

  // The widget's font carries the size and weight that setLook chose; a segment switches its
  // weight to DemiBold only while checked.
  QFont font = widget ? widget->font() : painter->font();
  if (look == HouseStyle::Look::segment) font.setWeight(on ? QFont::DemiBold : QFont::Normal);
  painter->save();
  painter->setFont(font);
  painter->setPen(ink);
  const ButtonMetrics m = metricsOf(look);
  // Only the horizontal padding is removed; vertical centring uses the full rect.
  QRect content = option.rect.adjusted(m.paddingX, 0, -m.paddingX, 0);
  if (!option.icon.isNull()) {
    const QPixmap icon = option.icon.pixmap(option.iconSize, painter->device()->devicePixelRatioF(),
                                            enabled ? QIcon::Normal : QIcon::Disabled);
    const int textWidth = option.text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(option.text) + 6;
    // Icon and text are centred as one block, the text counting its width plus a 6 gap; for
    // example, content 100 wide, a 16 icon and 40 of text give a textWidth of 46 and left at
    // content.left()+19.
    const int left = content.left() + (content.width() - option.iconSize.width() - textWidth) / 2;
    painter->drawPixmap(QPoint(left, content.center().y() - option.iconSize.height() / 2 + 1), icon);
    // The text starts 6 past the icon and is left-aligned in the space that remains.
    content.setLeft(left + option.iconSize.width() + 6);
    style->drawItemText(painter, content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option.palette,
                        enabled, option.text);
  } else {
    painter->drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
  }
  painter->restore();
}

}  // namespace

// QProxyStyle takes ownership of the Fusion style, which serves as the fallback for every element,
// metric and size not handled here.
HouseStyle::HouseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

bool HouseStyle::showsFocus(const QWidget& widget) {
  // The click mark stays until focus arrives some other way, so tabbing back into the widget shows
  // the ring again.
  return widget.hasFocus() && !widget.property(kClickFocusProperty).toBool();
}

void HouseStyle::paintFocusRing(QPainter& painter, const QRectF& outline, double radius, const QColor& ink) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is centred on the outline, so where the ring must stay inside a control, callers pass
  // an outline already inset by half of kFocusRingWidth.
  painter.setPen(QPen(ink, kFocusRingWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(outline, radius, radius);
  painter.restore();
}

void HouseStyle::polish(QApplication* application) {
  QProxyStyle::polish(application);
  // Watching every object's FocusIn is what lets showsFocus tell a click from Tab.
  application->installEventFilter(this);
  // Controls drawn the house's way are read the house's way too.
  HouseAccessibility::install();
}

void HouseStyle::unpolish(QApplication* application) {
  // Removed before the base unpolish, so focus marking stops along with the style.
  application->removeEventFilter(this);
  QProxyStyle::unpolish(application);
}

bool HouseStyle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      // A window coming back, or a menu closing, gives back the focus as it was got.
      case Qt::ActiveWindowFocusReason:
      case Qt::PopupFocusReason: break;
      case Qt::MouseFocusReason: watched->setProperty(kClickFocusProperty, true); break;
      // Setting an invalid QVariant removes the dynamic property, so toBool reads false
      // afterwards.
      default: watched->setProperty(kClickFocusProperty, QVariant()); break;
    }
  }
  // This filter never consumes focus events; it only marks them and defers to the base.
  return QProxyStyle::eventFilter(watched, event);
}

void HouseStyle::setLook(QAbstractButton& button, Look look) {
  button.setProperty(kLookProperty, static_cast<int>(look));
  QFont font = House::system(look == Look::quiet ? 11 : 13, look == Look::primary ? QFont::DemiBold : QFont::Normal);
  button.setFont(font);
  button.setAttribute(Qt::WA_Hover);
  // The size hint depends on the look's padding and font, so layouts are told to ask again;
  // WA_Hover gives repaints on enter and leave.
  button.updateGeometry();
  button.update();
}

HouseStyle::Look HouseStyle::lookOf(const QWidget* widget) {
  const QVariant look = widget ? widget->property(kLookProperty) : QVariant();
  // A stored look always takes precedence over the button-box role.
  if (look.isValid()) return static_cast<Look>(look.toInt());
  // Alerts say which of their buttons destroys something through the button
  // box's role; the house draws every such button alike.
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  const auto* box = button ? qobject_cast<const QDialogButtonBox*>(button->parentWidget()) : nullptr;
  // buttonRole takes a non-const pointer, hence the const_cast; the box is only queried.
  if (box && box->buttonRole(const_cast<QAbstractButton*>(button)) == QDialogButtonBox::DestructiveRole) {
    return Look::destructive;
  }
  return Look::secondary;
}

void HouseStyle::setRingRoom(QWidget& field) {
  field.setProperty(kRingProperty, true);
  // The size hint grows by kRingRoom on each side, so the layout has to be told.
  field.updateGeometry();
}

int HouseStyle::ringRoomOf(const QWidget* widget) { return ringRoom(widget); }

void HouseStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // WA_Hover supplies State_MouseOver and a repaint on enter and leave; the scroll bar handle here
  // brightens with it.
  if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QScrollBar*>(widget)) {
    widget->setAttribute(Qt::WA_Hover);
  }
  // A text box's rounded panel is its background: the viewport stays clear.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && isTextBox(widget)) {
    area->viewport()->setAutoFillBackground(false);
  }
}

void HouseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  const House::Surface s = House::surface(option->palette);
  switch (element) {
    case PE_PanelLineEdit:
      if (isHouseField(widget)) {
        const int room = ringRoom(widget);
        // Ring room is taken off every side, leaving space outside the panel for the ring.
        const QRect field = option->rect.adjusted(room, room, -room, -room);
        const bool focused = option->state.testFlag(State_HasFocus);
        // A focused field gets a raised fill and an amber300 border whether focus came by click or
        // by key.
        roundedPanel(painter, field, 8, focused ? s.raised : s.card, focused ? House::amber300() : s.line);
        // With ring room, the ring sits 2 outside the panel with radius 10 (the panel's 8 plus 2),
        // so the curves stay parallel; a field without room shows focus only through its border.
        if (focused && room > 0) ring(painter, QRectF(field).adjusted(-2, -2, 2, 2), 10, s.focus());
        return;
      }
      break;
    case PE_FrameLineEdit:
      // The panel above already carries the border, so Fusion's frame is skipped.
      if (isHouseField(widget)) return;
      break;
    case PE_FrameFocusRect:
      // Buttons draw their own ring; elsewhere the highlight shows focus.
      if (isHouseButton(widget)) return;
      break;
    case PE_PanelTipLabel: roundedPanel(painter, option->rect, 6, s.raised, s.line); return;
    default: break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void HouseStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == CE_PushButton && isHouseButton(widget)) {
    // Only a QStyleOptionButton is drawn here; any other option goes to Fusion.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      paintButton(*button, painter, widget, lookOf(widget), this);
      return;
    }
  }
  if (element == CE_ShapedFrame && isTextBox(widget)) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Only the StyledPanel shape is replaced; a text box with another frame shape keeps Fusion's
    // frame.
    if (frame && frame->frameShape == QFrame::StyledPanel) {
      const House::Surface s = House::surface(option->palette);
      const bool focused = widget && widget->hasFocus();
      roundedPanel(painter, option->rect, 8, s.card, focused ? House::amber300() : s.line);
      // Unlike buttons and combo boxes, a text box shows its ring for any focus, whether by click
      // or by key.
      if (focused) {
        double radius = 0;
        const QRectF outline = innerRing(option->rect, 8, radius);
        ring(painter, outline, radius, s.focus());
      }
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void HouseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
  const House::Surface s = House::surface(option->palette);
  if (control == CC_ScrollBar) {
    // No groove and no arrows: a thin rounded handle over whatever is behind.
    QRect handle = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    // A zero-size handle means nothing is drawn at all, not even the groove.
    if (handle.isEmpty()) return;
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool horizontal = slider && slider->orientation == Qt::Horizontal;
    // The handle is thinned by 2 on each long side and shortened by 1 at each end.
    handle = horizontal ? handle.adjusted(1, 2, -1, -2) : handle.adjusted(2, 1, -2, -1);
    const bool active = option->state.testFlag(State_MouseOver) || option->state.testFlag(State_Sunken);
    QColor ink = s.dim;
    ink.setAlpha(active ? 200 : 110);
    // A radius of half the thickness gives fully round ends.
    const double radius = (horizontal ? handle.height() : handle.width()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawRoundedRect(QRectF(handle), radius, radius);
    painter->restore();
    return;
  }
  if (control == CC_ComboBox) {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // Editable combo boxes fall through to Fusion, and their line edit is excluded from house
    // fields.
    if (combo && !combo->editable) {
      const bool focused = option->state.testFlag(State_HasFocus);
      const bool pressed = option->state.testFlag(State_Sunken);
      roundedPanel(painter, option->rect, 8, pressed ? s.hover : s.raised, focused ? House::amber300() : s.line);
      // The border turns amber on any focus, but the ring appears only for focus by key.
      if (focused && focusShown(*option, widget)) {
        double radius = 0;
        const QRectF outline = innerRing(option->rect, 8, radius);
        ring(painter, outline, radius, s.focus());
      }
      // Fusion's arrow rect still places the chevron, since only the scroll bar's geometry is
      // replaced.
      const QRect arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
      chevronDown(painter, arrow, option->state.testFlag(State_Enabled) ? s.text : s.dim);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect HouseStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const {
  if (control == CC_ScrollBar) {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
      const QRect r = bar->rect;
      const bool horizontal = bar->orientation == Qt::Horizontal;
      const int length = horizontal ? r.width() : r.height();
      int handle = length;
      // With no range to scroll, the handle fills the whole bar.
      if (bar->maximum != bar->minimum) {
        // Computed in 64 bits so that pageStep times length cannot overflow an int.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        // The handle gets pageStep's share of the whole span, range plus pageStep; for example,
        // length 300, range 900 and pageStep 100 give 100*300/1000 = 30.
        handle = static_cast<int>(qint64(bar->pageStep) * length / (range + bar->pageStep));
        // Clamped to at least the 24 minimum but never beyond the bar itself; a bar 20 long gets a
        // handle of 20.
        handle = std::clamp(handle, std::min(pixelMetric(PM_ScrollBarSliderMin, option, widget), length), length);
      }
      const int start =
          sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
      auto along = [&](int from, int size) {
        return horizontal ? QRect(r.x() + from, r.y(), size, r.height()) : QRect(r.x(), r.y() + from, r.width(), size);
      };
      QRect out;
      switch (sub) {
        case SC_ScrollBarGroove: out = r; break;
        case SC_ScrollBarSlider: out = along(start, handle); break;
        case SC_ScrollBarSubPage: out = along(0, start); break;
        case SC_ScrollBarAddPage: out = along(start + handle, length - start - handle); break;
        default: return {};  // no arrow buttons
      }
      // Geometry is worked out left to right, and visualRect mirrors it for a right-to-left bar.
      return visualRect(bar->direction, r, out);
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

QRect HouseStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  if (element == SE_LineEditContents && isHouseField(widget)) {
    // 8 and 5 of padding, less the margins the line edit keeps itself.
    const int room = ringRoom(widget);
    // These insets match the 6 and 4 added in sizeFromContents, so the size hint leaves exactly
    // the room the text is inset by.
    return option->rect.adjusted(room + 6, room + 4, -(room + 6), -(room + 4));
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

QSize HouseStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
  if (type == CT_PushButton && isHouseButton(widget)) {
    const ButtonMetrics m = metricsOf(lookOf(widget));
    // For example, a primary button whose contents are 60 by 16 is hinted as 96 by 30.
    return {size.width() + 2 * m.paddingX, size.height() + 2 * m.paddingY};
  }
  if (type == CT_LineEdit && isHouseField(widget)) {
    const int room = ringRoom(widget);
    // Matches the content inset plus ring room: each side grows by room+6 across and room+4 down.
    return {size.width() + 2 * (room + 6), size.height() + 2 * (room + 4)};
  }
  if (type == CT_ComboBox) {
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Every combo box, editable or not, is widened by 8 and made at least 28 high.
    return {base.width() + 8, std::max(base.height(), 28)};
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int HouseStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent: return kScrollBarExtent;
    // subControlRect reads this same metric as the smallest handle length.
    case PM_ScrollBarSliderMin: return 24;
    case PM_DefaultFrameWidth:
      // A styled-panel frame takes its width from this metric, which insets the viewport, so text
      // sits 6 inside the 1-wide border.
      if (isTextBox(widget)) return kTextBoxPadding + 1;
      break;
    default: break;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace tavelin::app
