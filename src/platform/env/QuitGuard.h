#pragma once

#include <functional>

namespace platform {

// Whether the program has begun to quit: from the application object's aboutToQuit on,
// and while or after the application object goes. Work that ends on a thread of its own takes its
// last step (a write to settings, a ledger row, a report) through unlessQuitting(): the
// quit waits for a step under way and no step starts after it, so nothing touches settings
// or objects that the end of the program is tearing down. The quit is for the whole run.
// Safe from any thread.
class QuitGuard {
 public:
  // Starts watching the application object, when there is one and it is not watched yet.
  // Work calls it when it starts, so that a quit before it ends is seen.
  static void watch();
  // Whether the quit has begun; for work that only starts (it may still begin a moment later).
  static bool hasBegun();
  // Runs `step` and returns true, unless the quit has begun. `step` is short and never
  // waits for the main thread: the quit waits for it there. Steps may nest.
  static bool unlessQuitting(const std::function<void()>& step);
};

}  // namespace platform
