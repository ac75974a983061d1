#pragma once

#include <QObject>
#include <functional>

#include "platform/env/Environment.h"

namespace platform {

// "Perform after a delay" on the calling thread's event loop, timed by the installed
// environment (a test's ManualClock runs it when the clock is moved past it). The work is
// dropped when `context` (if given) is destroyed first.
// REQUIRES: the calling thread runs an event loop.
class DelayedPerform {
 public:
  using Id = Environment::PerformId;
  static Id after(double seconds, QObject* context, std::function<void()> fn);
  // Drops a perform that has not run yet; unknown or finished ids are ignored.
  // REQUIRES: the thread that scheduled it.
  static void cancel(Id id);
};

// The real environment's delayed performs, on QTimers of the calling thread.
Environment::PerformId startTimerPerform(double seconds, QObject* context, std::function<void()> fn);
void stopTimerPerform(Environment::PerformId id);

}  // namespace platform
