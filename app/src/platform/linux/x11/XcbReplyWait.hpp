#pragma once

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace tavelin::app {

// A reply waited for no longer than `patience`: xcb's own wait lasts as long
// as the server keeps the connection open without answering, which would
// hold the main thread for good. None when the server did not answer in time
// (the reply is then thrown away when it comes) or answered with an error.
template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> awaitReply(xcb_connection_t* connection, unsigned int sequence,
                                                        std::chrono::milliseconds patience) {
  std::unique_ptr<Reply, decltype(&std::free)> none(nullptr, &std::free);
  xcb_flush(connection);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, sequence, &reply, &error) != 0) {
      std::free(error);
      return {static_cast<Reply*>(reply), &std::free};
    }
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
