#pragma once

#include <QObject>
#include <functional>

namespace platform {

// "Perform after a delay" on the calling thread's event loop. The work is dropped when
// `context` (if given) is destroyed first. REQUIRES: the calling thread runs an event loop.
class DelayedPerform {
 public:
  using Id = quint64;
  static Id after(double seconds, QObject* context, std::function<void()> fn);
  // Drops a perform that has not run yet; unknown or finished ids are ignored.
  // REQUIRES: the thread that scheduled it.
  static void cancel(Id id);
};

// Test control of delayed performs: while enabled, they wait for advance() instead of
// real time, so a screen's 8-second delay is tested without waiting 8 seconds.
class ManualTime {
 public:
  static void enable();
  static void disable();  // pending manual performs are dropped
  static bool enabled();
  // Moves time forward and runs, on the calling thread and in due order, every perform
  // that falls due, including those scheduled by the performs it runs.
  static void advance(double seconds);
  static double elapsed();
  static int pendingCount();
};

}  // namespace platform
