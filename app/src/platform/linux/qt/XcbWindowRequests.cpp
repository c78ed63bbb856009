#include "platform/linux/qt/XcbWindowRequests.hpp"
#include "platform/linux/x11/XcbOwned.hpp"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tavelin::app {
namespace {

xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, std::string_view name) {
  const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
  const auto reply = own(xcb_intern_atom_reply(c, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
  const auto reply = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

bool XcbWindowRequests::activate(std::uint32_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_WINDOW_NONE) return false;
  const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
  const xcb_window_t root = rootOf(c, window);
  if (active == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return false;

  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = active;
  message.data.data32[0] = 2;  // source: a pager, that is the user
  message.data.data32[1] = XCB_CURRENT_TIME;
  message.data.data32[2] = XCB_WINDOW_NONE;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return true;
}

void XcbWindowRequests::activateOwnWindow() {
  // A window kept from the window manager (the typing window) is up only
  // because the user just called it, and takes the keys itself: asking the
  // window manager for another of ours would take them from it.
  for (QWidget* candidate : QApplication::topLevelWidgets()) {
    if (candidate->isVisible() && candidate->windowFlags().testFlag(Qt::BypassWindowManagerHint)) {
      candidate->activateWindow();
      return;
    }
  }
  QWidget* window = QApplication::activeWindow();
  if (!window) {
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
      if (candidate->isVisible() && !candidate->windowFlags().testFlag(Qt::Popup)) window = candidate;
    }
  }
  if (!window) return;
  window->raise();
  window->activateWindow();
  activate(static_cast<std::uint32_t>(window->winId()));
}

bool XcbWindowRequests::setBackground(std::uint32_t window, const QImage& frame) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_WINDOW_NONE || frame.isNull()) return false;
  const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!geometry) return false;
  const std::uint8_t depth = geometry->depth;
  const bool fits = geometry->width == frame.width() && geometry->height == frame.height();
  // 32 bits a pixel, blue first, is how a 24- or 32-deep window stores its
  // pixels on every server Qt itself draws to.
  if (!fits || (depth != 24 && depth != 32)) return false;
  const QImage pixels =
      frame.convertToFormat(depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);

  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, depth, pixmap, window, static_cast<std::uint16_t>(pixels.width()),
                    static_cast<std::uint16_t>(pixels.height()));
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  // In bands of rows, each within the largest request the server takes.
  const auto stride = static_cast<std::size_t>(pixels.bytesPerLine());
  const std::size_t largest = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
  const int band = std::max(1, static_cast<int>(largest / stride));
  for (int top = 0; top < pixels.height(); top += band) {
    const int rows = std::min(band, pixels.height() - top);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(pixels.width()),
                  static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, depth,
                  static_cast<std::uint32_t>(stride * static_cast<std::size_t>(rows)), pixels.constScanLine(top));
  }
  const std::uint32_t background = pixmap;
  xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXMAP, &background);
  // The window keeps its own reference to the pixmap.
  xcb_free_gc(c, gc);
  xcb_free_pixmap(c, pixmap);
  xcb_flush(c);
  return true;
}

}  // namespace tavelin::app
