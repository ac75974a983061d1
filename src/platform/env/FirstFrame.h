#pragma once

#include <functional>

namespace platform {

// Work the first frame does not show (reading the address book, refreshing what only a
// later launch reads) waits until that frame is drawn, so on a machine with two cores it
// does not take the processor from the launch. Only a launching program holds it back;
// anywhere else (tools, tests) such work starts at once, as it always did.
class FirstFrame {
 public:
  // From now on, afterwards() keeps its work until release(), or until a second has passed
  // (a window that never draws must not keep the contacts away).
  // REQUIRES: main thread, the application object alive.
  static void hold();

  // Runs the work kept so far on the main thread, in the order it came, and ends the hold.
  // Does nothing when nothing is held. REQUIRES: main thread.
  static void release();

  // Runs fn now, on the calling thread; while held, keeps it for release() instead.
  // Safe from any thread.
  static void afterwards(std::function<void()> fn);
};

}  // namespace platform
