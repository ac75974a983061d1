#pragma once

#include <QPointer>
#include <map>
#include <mutex>

#include "platform/env/Environment.h"

class QThread;

namespace platform {

// A hand-moved clock for tests: now() and delayed performs stand still until advance()
// moves them together, so a screen's 8-second delay is tested without waiting 8 seconds
// and a perform never runs before the clock has reached it. Everything else is forwarded.
class ManualClock : public ForwardingEnvironment {
 public:
  // Starts at `start`; an invalid start means the target's now().
  explicit ManualClock(Environment& target, const QDateTime& start = QDateTime());
  ~ManualClock() override;  // pending performs are dropped

  QDateTime now() const override;
  PerformId performAfter(double seconds, QObject* context, std::function<void()> fn) override;
  void cancelPerform(PerformId id) override;

  // Moves the clock forward and runs, in due order, every perform that falls due, including
  // those scheduled by the performs it runs. A perform scheduled on the calling thread runs
  // before advance() returns; one scheduled on another thread is posted to that thread's
  // event loop. now() reads the perform's due time while it runs.
  void advance(double seconds);
  double elapsed() const;  // seconds moved since the start
  int pendingCount() const;

 private:
  struct Perform {
    QPointer<QObject> context;
    bool hasContext = false;
    QThread* thread = nullptr;  // where it was scheduled, and runs
    std::function<void()> fn;
  };

  mutable std::mutex mutex_;
  const QDateTime start_;
  double elapsed_ = 0;
  // Ordered by due time, then by scheduling order.
  std::map<std::pair<double, PerformId>, Perform> pending_;
};

}  // namespace platform
