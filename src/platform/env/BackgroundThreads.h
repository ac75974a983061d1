#pragma once

#include <functional>

namespace platform {

// The threads the real environment starts for work of their own, counted until they end,
// so the program can stop them while its application object and static objects still
// exist: a contact load still running when main returns would read tables and patterns
// that static destruction is tearing down.
// Long work polls stopRequested() and returns early, publishing nothing.
class BackgroundThreads {
 public:
  // Runs fn on a new thread of its own, which ends with fn. Safe from any thread.
  static void start(std::function<void()> fn);

  // Whether stopAll() is waiting. Safe from any thread.
  static bool stopRequested();

  // Asks every thread started so far to stop and returns once all have ended. Meanwhile it
  // runs the work posted to the main thread, since a thread may be waiting for it (a
  // synchronous dispatch). The request ends when it returns.
  // REQUIRES: main thread, the application object alive.
  static void stopAll();
};

}  // namespace platform
