// Saves what a window shows on the X display as a PNG, for people to look
// at: grab_window WINDOW-ID FILE.png

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW-ID FILE.png\n", argv[0]);
    return 2;
  }
  const auto window = static_cast<WId>(std::stoul(argv[1], nullptr, 0));
  const QString file = QString::fromLocal8Bit(argv[2]);
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1;
  const QPixmap shot = screen->grabWindow(window);
  return !shot.isNull() && shot.save(file, "PNG") ? 0 : 1;
}
