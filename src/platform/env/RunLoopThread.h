#pragma once

#include <QThread>
#include <functional>

namespace platform {

// A thread that runs its own event loop until stop(), so work on it can use
// delayed performs and asynchronous callbacks of its own.
class RunLoopThread {
 public:
  RunLoopThread();
  ~RunLoopThread();  // stops and joins

  void start();
  // Runs fn on the thread, in posting order. REQUIRES: started.
  void perform(std::function<void()> fn);
  void stop();
  QThread* thread() { return &thread_; }

 private:
  QThread thread_;
  QObject* anchor_;  // lives on thread_, receives the posted work
};

}  // namespace platform
