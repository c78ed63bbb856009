/*
 * Checks that XcbCompositing::managerRunning reports a compositing manager on a screen only while
 * some window owns that screen's _NET_WM_CM_S selection. The test stands in for the manager itself
 * by creating a window and claiming the selection, then destroying it.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/linux/qt/XcbCompositing.hpp"
#include "x11/XvfbSession.hpp"

namespace tavelin::app {
namespace {

// A compositing manager announces itself by owning _NET_WM_CM_S<screen>;
// the answer follows the owner coming and going.
TEST(XcbCompositing, FollowsTheOwnerOfTheCompositingSelection) {
  // Without a window manager nothing owns the selection yet, so the first check must be false.
  testing::XvfbSession x({.windowManager = false});
  ASSERT_TRUE(x.ok()) << x.reason();
  xcb_connection_t* connection = xcb_connect(x.display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(connection), 0);
  EXPECT_FALSE(XcbCompositing::managerRunning(connection, 0));

  // Stand in for a compositing manager: a window that owns the selection.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t owner = xcb_generate_id(connection);
  // An input-only 1x1 window is never mapped. It only has to exist to be a selection owner.
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const std::string name = "_NET_WM_CM_S0";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
                            nullptr),
      &std::free);
  ASSERT_TRUE(atom);
  xcb_set_selection_owner(connection, owner, atom->atom, XCB_CURRENT_TIME);
  EXPECT_TRUE(XcbCompositing::managerRunning(connection, 0));
  // Screen 1's selection is _NET_WM_CM_S1, which nothing owns, so claiming S0 must not count for
  // it.
  EXPECT_FALSE(XcbCompositing::managerRunning(connection, 1)) << "another screen's selection";

  // Under the X protocol, destroying the owner window clears the selection's owner, so the answer
  // flips back to false.
  xcb_destroy_window(connection, owner);
  EXPECT_FALSE(XcbCompositing::managerRunning(connection, 0));
  xcb_disconnect(connection);
}

}  // namespace
}  // namespace tavelin::app
