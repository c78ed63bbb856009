// Draws the application's icon for the desktop's icon theme at build time:
// the mark of the About pane in the house amber, as a scalable SVG and as a
// 256-pixel PNG for launchers that want pixels.
//   tavelin_render_icon OUTPUT-DIRECTORY

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

#include "ui/House.hpp"
#include "ui/Mark.hpp"

using tavelin::app::House;
using tavelin::app::Mark;

namespace {

constexpr int kSide = 256;
const QString kName = QStringLiteral("org.tavelin.Tavelin");

// The outline as SVG path data; the letter is a hole by the even-odd rule.
QString pathData(const QPainterPath& path) {
  QString data;
  QTextStream out(&data);
  out.setRealNumberPrecision(5);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      out << 'M' << e.x << ' ' << e.y;
    } else if (e.isLineTo()) {
      out << 'L' << e.x << ' ' << e.y;
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      const QPainterPath::Element c2 = path.elementAt(i + 1);
      const QPainterPath::Element end = path.elementAt(i + 2);
      out << 'C' << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << end.x << ' ' << end.y;
      i += 2;
    }
  }
  return data;
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
    return 2;
  }
  // No display is needed to draw: the build may run without one.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (!House::registerFonts()) {
    std::fputs("tavelin_render_icon: the house font did not load\n", stderr);
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QRectF box(0, 0, kSide, kSide);
  const QColor colour = House::amber500();

  QPainterPath shape = Mark::shape(box);
  shape.setFillRule(Qt::OddEvenFill);
  const QString svg = QStringLiteral(
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                          "  <path fill=\"%2\" fill-rule=\"evenodd\" d=\"%3\"/>\n"
                          "</svg>\n")
                          .arg(kSide)
                          .arg(colour.name(), pathData(shape));

  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  Mark::paint(painter, box, colour);
  painter.end();

  if (!write(out.filePath(kName + QStringLiteral(".svg")), svg.toUtf8()) ||
      !image.save(out.filePath(kName + QStringLiteral(".png")))) {
    std::fputs("tavelin_render_icon: could not write the icon files\n", stderr);
    return 1;
  }
  return 0;
}
