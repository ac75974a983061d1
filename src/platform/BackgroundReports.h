#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "Dispatch.h"

namespace platform {

// Reports sent on the shared background queue and counted until they end, so tests and
// tools can wait for them; the program itself never waits. Safe from any thread.
class BackgroundReports {
 public:
  void run(std::function<void()> report) {
    {
      std::lock_guard lock(mutex_);
      ++count_;
    }
    Dispatch::globalAsync([this, report = std::move(report)] {
      report();
      std::lock_guard lock(mutex_);
      if (--count_ == 0) ended_.notify_all();
    });
  }

  void waitUntilAllEnded() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  int count_ = 0;  // guarded by mutex_
};

}  // namespace platform
