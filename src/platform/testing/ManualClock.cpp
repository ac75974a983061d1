#include "ManualClock.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QThread>
#include <cmath>

namespace platform {

ManualClock::ManualClock(Environment& target, const QDateTime& start)
    : ForwardingEnvironment(target), start_(start.isValid() ? start : target.now()) {}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::now() const {
  std::lock_guard lock(mutex_);
  return start_.addMSecs(std::llround(elapsed_ * 1000));
}

Environment::PerformId ManualClock::performAfter(double seconds, QObject* context, std::function<void()> fn) {
  const PerformId id = newPerformId();
  std::lock_guard lock(mutex_);
  pending_.emplace(std::make_pair(elapsed_ + std::max(0.0, seconds), id),
                   Perform{QPointer<QObject>(context), context != nullptr, QThread::currentThread(), std::move(fn)});
  return id;
}

void ManualClock::cancelPerform(PerformId id) {
  {
    std::lock_guard lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->first.second == id) {
        pending_.erase(it);
        return;
      }
    }
  }
  // Scheduled before this clock was installed.
  ForwardingEnvironment::cancelPerform(id);
}

void ManualClock::advance(double seconds) {
  double until;
  {
    std::lock_guard lock(mutex_);
    until = elapsed_ + seconds;
  }
  for (;;) {
    Perform perform;
    {
      std::lock_guard lock(mutex_);
      auto first = pending_.begin();
      if (first == pending_.end() || first->first.first > until) {
        elapsed_ = until;
        return;
      }
      elapsed_ = first->first.first;
      perform = std::move(first->second);
      pending_.erase(first);
    }
    if (perform.hasContext && !perform.context) continue;
    if (perform.thread == QThread::currentThread()) {
      perform.fn();
      continue;
    }
    // The scheduling thread's event dispatcher lives on that thread: posted work runs there.
    QObject* receiver =
        perform.hasContext ? perform.context.data() : QAbstractEventDispatcher::instance(perform.thread);
    if (!receiver) continue;  // that thread has ended
    QMetaObject::invokeMethod(
        receiver,
        [context = perform.context, hasContext = perform.hasContext, fn = std::move(perform.fn)] {
          if (!hasContext || context) fn();
        },
        Qt::QueuedConnection);
  }
}

double ManualClock::elapsed() const {
  std::lock_guard lock(mutex_);
  return elapsed_;
}

int ManualClock::pendingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

}  // namespace platform
