#pragma once

#include <functional>

namespace platform {

// Where work runs. The main thread is the thread of the QCoreApplication; main-thread
// dispatch needs that application object to exist and its event loop to run.
class Dispatch {
 public:
  static bool isMainThread();
  // Runs fn later on the main thread, in posting order.
  static void mainAsync(std::function<void()> fn);
  // Runs fn on the main thread and waits for it; runs it at once when already there.
  static void mainSync(const std::function<void()>& fn);
  // The shared background queue of default priority (the environment's pool of threads).
  static void globalAsync(std::function<void()> fn);
  // A new thread of its own, which ends with fn ("perform in background"), from the environment.
  static void performInBackground(std::function<void()> fn);
};

}  // namespace platform
