#include "platform/env/BackgroundThreads.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

struct Running {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;  // guarded by mutex
  std::atomic<bool> stopping{false};
};

// Never destroyed: threads that end during static destruction still count themselves out.
Running& running() {
  static auto* state = new Running;
  return *state;
}

}  // namespace

void BackgroundThreads::start(std::function<void()> fn) {
  Running& state = running();
  {
    std::lock_guard lock(state.mutex);
    ++state.count;
  }
  QThread* thread = QThread::create([fn = std::move(fn), &state] {
    fn();
    std::lock_guard lock(state.mutex);
    if (--state.count == 0) state.ended.notify_all();
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

bool BackgroundThreads::stopRequested() { return running().stopping.load(std::memory_order_relaxed); }

void BackgroundThreads::stopAll() {
  Running& state = running();
  state.stopping.store(true);
  std::unique_lock lock(state.mutex);
  while (state.count > 0) {
    lock.unlock();
    // Dispatch posts its main-thread work to the application object as meta-calls; only
    // those run here, not timers or input of a program that is ending.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    lock.lock();
    state.ended.wait_for(lock, std::chrono::milliseconds(5), [&] { return state.count == 0; });
  }
  state.stopping.store(false);
}

}  // namespace platform
