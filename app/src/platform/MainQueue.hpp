#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tavelin::app {

// A delayed call that can be called off until it has run.
class DelayedCall {
 public:
  virtual ~DelayedCall() = default;
  virtual void cancel() = 0;
};

// The main thread's queue: where all application state lives and where every
// completion of asynchronous work lands.
class MainQueue {
 public:
  virtual ~MainQueue() = default;

  // Runs `task` on the main thread soon. Callable from any thread.
  virtual void post(std::function<void()> task) = 0;

  // Runs `task` on the main thread `seconds` from now, unless the returned
  // handle is cancelled first (or dropped: the handle owns the call).
  virtual std::unique_ptr<DelayedCall> after(double seconds, std::function<void()> task) = 0;

  // Runs `work` off the main thread; work that has a result posts it back.
  virtual void background(std::function<void()> work) = 0;

  // Runs `work` off the main thread, then the task it returns on the main
  // thread. Work may outlive the queue (a command still running when the
  // application ends): its task is then dropped, and nothing of the queue is
  // touched once it has gone.
  virtual void backgroundThenMain(std::function<std::function<void()>()> work) {
    background([this, work = std::move(work)] { post(work()); });
  }
};

// Runs `work` off the main thread and hands what it returns to `completion`
// on the main thread, unless the queue has gone by then.
template <class Work, class Completion>
void runInBackground(MainQueue& main, Work work, Completion completion) {
  main.backgroundThenMain([work = std::move(work), completion = std::move(completion)]() mutable {
    auto result = work();
    return std::function<void()>([completion, result = std::move(result)] { completion(result); });
  });
}

}  // namespace tavelin::app
