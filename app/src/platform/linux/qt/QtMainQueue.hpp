#pragma once

#include <QObject>
#include <QThreadPool>
#include <memory>

#include "platform/MainQueue.hpp"

namespace tavelin::app {

// The main queue over the Qt event loop. Made on the main thread once the
// application object exists; it must outlive every task handed to it, since
// background work posts its results back through it.
class QtMainQueue final : public MainQueue {
 public:
  QtMainQueue();
  ~QtMainQueue() override;
  QtMainQueue(const QtMainQueue&) = delete;
  QtMainQueue& operator=(const QtMainQueue&) = delete;

  // Queued on an object living in the main thread, so the task runs there
  // whichever thread posts it.
  void post(std::function<void()> task) override;

  // Main thread only: the returned call owns its timer, so dropping it stops
  // the timer and nothing runs.
  std::unique_ptr<DelayedCall> after(double seconds, std::function<void()> task) override;

  // At once, on a thread of its own: tasks never wait for each other. Work
  // still running when the queue goes (a command that has not ended when
  // the application quits) is not waited for: its threads are left to the
  // end of the process, and its results are dropped.
  void background(std::function<void()> work) override;
  void backgroundThenMain(std::function<std::function<void()>()> work) override;

 private:
  // What work on other threads reaches the main thread through; it outlives
  // the queue when work does.
  struct Door;
  std::shared_ptr<Door> door_;
  std::unique_ptr<QThreadPool> workers_;
};

}  // namespace tavelin::app
