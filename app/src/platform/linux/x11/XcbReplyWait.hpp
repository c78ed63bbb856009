#pragma once

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/linux/x11/XcbOwned.hpp"

namespace tavelin::app {

// A reply waited for no longer than `patience`: xcb's own wait lasts as long
// as the server keeps the connection open without answering, which would
// hold the main thread for good. None when the server did not answer in time
// (the reply is then thrown away when it comes) or answered with an error.
template <class Reply>
XcbOwned<Reply> awaitReply(xcb_connection_t* connection, unsigned int sequence, std::chrono::milliseconds patience) {
  XcbOwned<Reply> none;
  xcb_flush(connection);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    void* reply = nullptr;
    XcbErrorSlot error;
    if (xcb_poll_for_reply(connection, sequence, &reply, &error) != 0) return XcbOwned<Reply>(static_cast<Reply*>(reply));
    if (xcb_connection_has_error(connection) != 0) return none;
    if (std::chrono::steady_clock::now() >= deadline) {
      xcb_discard_reply(connection, sequence);
      return none;
    }
    // Another thread reads the connection too; a short pause, not a read.
    struct timespec pause {0, 200'000};
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace tavelin::app
