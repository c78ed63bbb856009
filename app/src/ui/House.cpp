/*
 * Holds the house style's shared pieces: font registration and construction, the light and dark
 * colour sets, contrast arithmetic, status colours and card painting. Fonts take a fixed path:
 * `mono` asks `houseFamilyAvailable`, which runs `registerFonts` once; that uses the desktop's
 * installed family when all four faces are there, and otherwise loads the copies built into the
 * program through `builtInFace`. Colours are chosen by the palette's window lightness, so every
 * view asking `surface(palette())` follows the same appearance.
 */
#include "ui/House.hpp"

#include <QApplication>
#include <QPainter>
#include <QFontDatabase>
#include <QPalette>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <utility>
#include <QStringList>

namespace tavelin::app {
namespace {

// The family name is used both to look the family up in the font database and to build `QFont`s.
constexpr const char* kFamily = "JetBrains Mono";

bool houseFamilyAvailable() {
  // Worked out once per run; it asks the database itself, so the family counts as available even
  // when only some faces were registered.
  static const bool available = [] {
    House::registerFonts();
    return QFontDatabase::families().contains(QString::fromLatin1(kFamily));
  }();
  return available;
}

// Splits a 0xRRGGBB value into channels: 0x123456 gives red 0x12, green 0x34, blue 0x56.
QColor rgb(unsigned value) {
  return QColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>(value & 0xFF));
}

}  // namespace

namespace {

// Each face's resource file suffix, then its style name as the font database reports it.
constexpr std::pair<const char*, const char*> kFaces[] = {
    {"Regular", "Regular"}, {"Bold", "Bold"}, {"Italic", "Italic"}, {"BoldItalic", "Bold Italic"}};

// Where the desktop has the family with every face we draw in, its own
// files are used and the copies in the program are never read.
bool installedOnTheDesktop() {
  if (!QFontDatabase::families().contains(QString::fromLatin1(kFamily))) return false;
  const QStringList styles = QFontDatabase::styles(QString::fromLatin1(kFamily));
  return std::ranges::all_of(kFaces, [&](const auto& face) { return styles.contains(QLatin1String(face.second)); });
}

}  // namespace

QByteArray House::builtInFace(QLatin1StringView face) {
  const QResource file(QStringLiteral(":/fonts/JetBrainsMono-%1.ttf").arg(face));
  // An invalid resource (no such file) gives the empty array `registerFonts` treats as failure.
  if (!file.isValid()) return {};
  // Read in place: the copy in the program's memory is the font's only one,
  // rather than one more on the heap.
  if (file.compressionAlgorithm() == QResource::NoCompression) {
    // `fromRawData` does not copy: the array points at the resource's bytes.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  }
  // A compressed resource has to be inflated into a new array.
  return file.uncompressedData();
}

bool House::registerFonts() {
  static const bool registered = [] {
    if (installedOnTheDesktop()) return true;
    bool all = true;
    for (const auto& face : kFaces) {
      const QByteArray data = builtInFace(QLatin1String(face.first));
      // `all` is tested last so every face is still tried after one fails; an empty face skips the
      // add and marks the result false.
      all = !data.isEmpty() && QFontDatabase::addApplicationFontFromData(data) >= 0 && all;
    }
    return all;
  }();
  return registered;
}

QFont House::mono(int pixelSize, bool bold) {
  QFont font = houseFamilyAvailable() ? QFont(QString::fromLatin1(kFamily))
                                      : QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(pixelSize);
  // Only two weights are set, matching the faces that are registered.
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QFont House::mono(int pixelSize, QFont::Weight weight) { return mono(pixelSize, isBoldWeight(weight)); }

QFont House::system(int pixelSize, QFont::Weight weight) {
  QFont font = QApplication::font();
  // A pixel size replaces the application font's size, so the size asked for is the size drawn.
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

House::Surface House::surface(bool dark) {
  // Values follow the field order of `Surface`: canvas, card, hover, raised, line, text, dim,
  // amberText, mark.
  if (dark) {
    return {rgb(0x17130F), rgb(0x1B1712), rgb(0x211C16), rgb(0x241E18),
            rgb(0x3A322A), rgb(0xF4EFE8), rgb(0x9A8F82), rgb(0xFFB224), rgb(0xFFB224)};
  }
  return {rgb(0xF7F4EF), rgb(0xFFFDFA), rgb(0xF7F3EC), rgb(0xF0EBE2),
          rgb(0xE0D8CB), rgb(0x17130F), rgb(0x6B6055), rgb(0x8F5806), rgb(0x17130F)};
}

// Lightness runs 0 to 255; a window below the middle value counts as dark.
bool House::isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

House::Surface House::surface(const QPalette& palette) { return surface(isDark(palette)); }

double House::luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    // The sRGB transfer curve, undone per channel before the luminance weights are applied.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double House::contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // Lighter over darker, each plus 0.05: black against white gives 1.05 / 0.05 = 21, a colour
  // against itself 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor House::statusColor(Status status, const Surface& surface) {
  switch (status) {
    case Status::waiting:
    case Status::off: return surface.dim;
    case Status::unmatched: return rgb(0xFF8A3D);
    case Status::ran:
    case Status::granted: return rgb(0x48C78E);
    case Status::failed:
    case Status::blocked: return rgb(0xF2555A);
  }
  // Reached only when `status` holds a value outside the enumerators listed above.
  return surface.dim;
}

void House::paintCard(QPainter& painter, const QRect& bounds, double radius, const Surface& surface) {
  paintCard(painter, QRectF(bounds), radius, surface.card, surface.line);
}

void House::paintCard(QPainter& painter, const QRectF& bounds, double radius, const QColor& fill,
                      const QColor& edge) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(fill);
  if (edge.isValid()) {
    painter.setPen(QPen(edge, 1));
    // The edge rect is inset half a pixel, so a one-pixel pen falls on whole pixels and not across
    // two.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  } else {
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(bounds, radius, radius);
  }
  // Save and restore leave the caller's pen, brush and render hints as they were.
  painter.restore();
}

}  // namespace tavelin::app
