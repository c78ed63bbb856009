/*
 * Gets the X display ready for Qt and describes it once Qt is up. prepare must run before the
 * application object exists: it defaults the platform to xcb and opens a throwaway connection, so
 * a bad $DISPLAY becomes a sentence rather than Qt's abort. ofApplication then borrows Qt's
 * connection and pairs it with the screen that parseName reads from $DISPLAY and with that
 * screen's root window.
 */
#include "platform/linux/qt/XcbDisplay.hpp"
#include "platform/linux/x11/XcbOwned.hpp"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>

namespace tavelin::app {
namespace {

// The screen of $DISPLAY, which is the one Qt connected to.
int displayScreen() {
  const auto name = XcbDisplay::parseName();
  return name ? name->screen : 0;
}

xcb_window_t rootWindow(xcb_connection_t* connection, int screenNumber) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps through the setup's screen list up to screenNumber; a number past the last screen leaves
  // rem at 0, which yields XCB_WINDOW_NONE.
  for (int i = 0; it.rem > 0 && i < screenNumber; ++i) xcb_screen_next(&it);
  return it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

std::optional<XcbDisplay::Name> XcbDisplay::parseName() {
  char* host = nullptr;
  Name name;
  // A null name makes xcb read $DISPLAY; it answers 0 when that is unset or unparsable, and
  // "host:0.1" gives display 0, screen 1.
  if (xcb_parse_display(nullptr, &host, &name.display, &name.screen) == 0) return std::nullopt;
  const auto owned = own(host);
  name.host = owned ? owned.get() : "";
  return name;
}

std::expected<void, std::string> XcbDisplay::prepare() {
  // A platform the user set to anything other than xcb skips every check below and leaves the
  // choice to Qt.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return {};
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    return std::unexpected(
        std::string("no X display to run on (DISPLAY is not set). Start it from an X11 desktop session."));
  }
  // Qt aborts with a core dump when it cannot open the display; try it first.
  xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
  const int error = xcb_connection_has_error(probe);
  // The probe is closed whether or not it failed; only its error code is kept for the message.
  xcb_disconnect(probe);
  if (error != 0) {
    return std::unexpected("cannot reach the X display \"" + qEnvironmentVariable("DISPLAY").toStdString() +
                           "\" named by DISPLAY" + (error == XCB_CONN_CLOSED_PARSE_ERR ? " (not a display name)" : "") +
                           ".");
  }
  return {};
}

std::expected<XcbDisplay, std::string> XcbDisplay::ofApplication() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr || xcb_connection_has_error(connection)) {
    return std::unexpected(std::string("needs an X11 display; Qt is not running on one."));
  }
  // The connection stays Qt's; nothing here disconnects it.
  const int screen = displayScreen();
  return XcbDisplay{connection, screen, rootWindow(connection, screen)};
}

}  // namespace tavelin::app
