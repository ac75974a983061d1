#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

// Reports whose outcome nobody waits for: hit, link and activation reports, measurement-
// protocol hits, tracker hits. They go out one at a time, in the order they were run, on
// one thread that all of them share and nothing else uses, so a silent host holds that
// thread and never the shared background queue that the user's own requests run on.
// At most kMaximumWaiting reports wait behind the one being sent; one more drops the
// oldest waiting report, with a log line, and runs its `dropped` action instead.
//
// When the application object goes away nothing more is sent: the reports still waiting
// and those run later are dropped (logged), and the one being sent is waited for, at most
// for about its time-out.
// Each instance counts its own reports until they end or are dropped, so tests and tools
// can wait for them; the program itself never waits otherwise.
// Safe from any thread. REQUIRES: the instance outlives its reports (the program's
// instances are never destroyed).
class BackgroundReports {
 public:
  // The time-out for the exchange of a report: it holds the one thread of every report.
  static constexpr double kTimeoutSeconds = 10;
  static constexpr int kMaximumWaiting = 64;

  // Returns at once. `dropped` (may be empty) runs, on the thread of a later run(), when
  // the report is dropped unsent.
  void run(std::function<void()> report, std::function<void()> dropped = {});

  void waitUntilAllEnded();

 private:
  void begin();
  void end();

  std::mutex mutex_;
  std::condition_variable ended_;
  int count_ = 0;  // guarded by mutex_
};

}  // namespace platform
