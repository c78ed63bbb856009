#pragma once

#include <QByteArray>
#include <QLatin1StringView>

#include <QColor>
#include <QFont>

#include "runtime/Status.hpp"

class QPainter;
class QPalette;
class QRect;
class QRectF;

namespace tavelin::app {

// The house style: warm near-black and paper-white surfaces, one amber
// accent, and JetBrains Mono for whatever is typed, shown as a key or reported
// as a status. Sizes are in device-independent pixels, which stand for the
// design's points.
struct House {
  // The surfaces and inks that follow the appearance.
  struct Surface {
    QColor canvas, card, hover, raised, line, text, dim, amberText;
    QColor mark;  // the brand mark: amber on dark, ink on light
    // The keyboard's place: the text's ink, so it stands out from every
    // surface and is never mistaken for the amber of "selected" or
    // "recording".
    QColor focus() const { return text; }
  };

  // The contrast ratio of two opaque colours as accessibility guidelines
  // define it (1 to 21), from their relative luminance.
  static double luminance(const QColor& colour);
  static double contrast(const QColor& a, const QColor& b);

  // Makes the house family's four faces available once: the desktop's own
  // when it has them all, else the copies inside the program; true when all
  // four are. Views fall back to the system's fixed-pitch font without them.
  static bool registerFonts();
  // The program's copy of one face ("Regular", "Bold", "Italic",
  // "BoldItalic"), read where it lies; empty when there is none.
  static QByteArray builtInFace(QLatin1StringView face);

  // The house face at `pixelSize`, bold or regular, never scaled with the
  // desktop's text size.
  static QFont mono(int pixelSize, bool bold = false);
  // The same by weight: semibold and heavier take the bold face, anything
  // lighter the regular one (the house ships no other weights).
  static QFont mono(int pixelSize, QFont::Weight weight);
  static bool isBoldWeight(QFont::Weight weight) { return weight >= QFont::DemiBold; }
  // The desktop's own font at `pixelSize`.
  static QFont system(int pixelSize, QFont::Weight weight = QFont::Normal);

  static Surface surface(bool dark);
  // Dark when the palette in force has a dark window colour, so views follow
  // whatever appearance the application set.
  static Surface surface(const QPalette& palette);
  static bool isDark(const QPalette& palette);

  static QColor amber300() { return QColor(0xFF, 0xC6, 0x5C); }
  static QColor amber500() { return QColor(0xFF, 0xB2, 0x24); }
  static QColor amber600() { return QColor(0xE8, 0x9A, 0x12); }
  static QColor onAmber() { return QColor(0x17, 0x13, 0x0F); }

  static QColor statusColor(Status status, const Surface& surface);

  // The house card: `surface.card` inside a one-pixel `line` edge, rounded
  // by `radius`, filling `bounds` (the edge drawn on the half pixel, crisp).
  static void paintCard(QPainter& painter, const QRect& bounds, double radius, const Surface& surface);
  // A card in other colours: `fill` inside a one-pixel `edge` on the half
  // pixel inside `bounds`, or filling `bounds` edgeless when `edge` is
  // invalid (a card whose edge is drawn apart, or that has none).
  static void paintCard(QPainter& painter, const QRectF& bounds, double radius, const QColor& fill,
                        const QColor& edge = QColor());
};

}  // namespace tavelin::app
