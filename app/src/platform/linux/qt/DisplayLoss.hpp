#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <string>

namespace tavelin::app {

// When the X server goes away, Qt's X11 layer ends the process on the spot
// with exit(1): no quit, no shut-down. This notices that exit and, when the
// connection is what broke, runs `lost` on the way out with a sentence
// saying so, so the run can still end as a quit would. One per process.
class DisplayLoss {
 public:
  using Lost = std::function<void(const std::string& sentence)>;

  DisplayLoss(xcb_connection_t* connection, std::string displayName, Lost lost);
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;

  // Runs `lost` if the connection has failed and it has not run yet; true
  // when it ran. Called at exit; callable any time.
  bool check();

 private:
  xcb_connection_t* connection_;
  std::string displayName_;
  Lost lost_;
  bool reported_ = false;
};

}  // namespace tavelin::app
