#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace tavelin::app {

// What xcb hands over to be freed with free() (replies, errors, lists of key
// codes): one owner type for all of it.
struct XcbFree {
  void operator()(void* memory) const noexcept { std::free(memory); }
};
template <class T>
using XcbOwned = std::unique_ptr<T, XcbFree>;

// Takes what an xcb call returned: `own(xcb_get_geometry_reply(...))`.
template <class T>
XcbOwned<T> own(T* memory) {
  return XcbOwned<T>(memory);
}

// The error slot of a reply call; the error, if any, is dropped with it.
class XcbErrorSlot {
 public:
  XcbErrorSlot() = default;
  XcbErrorSlot(const XcbErrorSlot&) = delete;
  XcbErrorSlot& operator=(const XcbErrorSlot&) = delete;
  ~XcbErrorSlot() { std::free(error_); }
  xcb_generic_error_t** operator&() { return &error_; }
  const xcb_generic_error_t* get() const { return error_; }

 private:
  xcb_generic_error_t* error_ = nullptr;
};

// A round trip: when it returns, the server has acted on everything sent
// before it.
inline void roundTrip(xcb_connection_t* connection) {
  own(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The first event number of the keyboard extension, which announces keyboard
// map changes; none when the server lacks it.
inline std::optional<std::uint8_t> xkbFirstEvent(xcb_connection_t* connection) {
  constexpr const char* xkb = "XKEYBOARD";
  const auto extension = own(xcb_query_extension_reply(
      connection, xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(xkb)), xkb), nullptr));
  if (!extension || extension->present == 0) return std::nullopt;
  return extension->first_event;
}

}  // namespace tavelin::app
