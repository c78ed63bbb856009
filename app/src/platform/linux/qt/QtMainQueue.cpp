#include "platform/linux/qt/QtMainQueue.hpp"

#include <QMetaObject>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>

namespace tavelin::app {
namespace {

class QtDelayedCall final : public DelayedCall {
 public:
  QtDelayedCall(double seconds, std::function<void()> task) : timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    // Connected with the timer as context, so the connection dies with it.
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [task = std::move(task)]() mutable {
      // The task may drop this call (a reset that cancels its own pending
      // reset does), which deletes the timer and this lambda: run it from our
      // own stack.
      std::function<void()> run = std::move(task);
      run();
    });
    timer_->start(std::chrono::milliseconds(toMilliseconds(seconds)));
  }

  void cancel() override {
    if (timer_) timer_->stop();
  }

 private:
  static long long toMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    const double ms = std::ceil(seconds * 1000);
    return ms > 2e9 ? 2'000'000'000LL : static_cast<long long>(ms);
  }

  std::unique_ptr<QTimer> timer_;
};

}  // namespace

// The main thread's object that queued tasks run on, closed when the queue
// goes: a post from work that outlived it finds the door shut.
struct QtMainQueue::Door {
  std::mutex mutex;
  std::unique_ptr<QObject> context = std::make_unique<QObject>();

  void post(std::function<void()> task) {
    const std::lock_guard lock(mutex);
    if (context) QMetaObject::invokeMethod(context.get(), std::move(task), Qt::QueuedConnection);
  }
  void close() {
    std::unique_ptr<QObject> closing;
    {
      const std::lock_guard lock(mutex);
      closing = std::move(context);
    }
  }
};

namespace {
// Work that ends as the application quits is worth a moment's wait.
constexpr int kFinishingWorkMs = 50;
}  // namespace

QtMainQueue::QtMainQueue() : door_(std::make_shared<Door>()), workers_(std::make_unique<QThreadPool>()) {
  // Background work here is a child process waited for, which may take any
  // time or never end: a pool of one thread per core would make the next
  // command wait behind two that sleep. Every task gets a thread at once;
  // idle threads are kept for reuse a while, then end.
  workers_->setMaxThreadCount(std::numeric_limits<int>::max());
}

QtMainQueue::~QtMainQueue() {
  door_->close();
  // A pool destroyed with work in it would wait for that work: a command
  // still running would hold the application's exit. Its threads hold only
  // the door and stateless services, and end with the process.
  if (!workers_->waitForDone(kFinishingWorkMs)) (void)workers_.release();
}

void QtMainQueue::post(std::function<void()> task) { door_->post(std::move(task)); }

std::unique_ptr<DelayedCall> QtMainQueue::after(double seconds, std::function<void()> task) {
  return std::make_unique<QtDelayedCall>(seconds, std::move(task));
}

void QtMainQueue::background(std::function<void()> work) { workers_->start(std::move(work)); }

void QtMainQueue::backgroundThenMain(std::function<std::function<void()>()> work) {
  workers_->start([door = door_, work = std::move(work)] { door->post(work()); });
}

}  // namespace tavelin::app
