#include "DelayedPerform.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct ManualPerform {
  QPointer<QObject> context;
  bool hasContext = false;
  std::function<void()> fn;
};

struct ManualState {
  std::mutex mutex;
  bool enabled = false;
  double now = 0;
  // Ordered by due time, then by scheduling order.
  std::map<std::pair<double, DelayedPerform::Id>, ManualPerform> pending;
};

ManualState& manual() {
  static ManualState state;
  return state;
}

std::atomic<DelayedPerform::Id> nextId{1};

// Real timers by id, per thread, since a QTimer may only be touched on its own thread.
thread_local QHash<DelayedPerform::Id, QPointer<QTimer>> realTimers;

}  // namespace

DelayedPerform::Id DelayedPerform::after(double seconds, QObject* context, std::function<void()> fn) {
  const Id id = nextId.fetch_add(1);
  {
    ManualState& state = manual();
    std::lock_guard lock(state.mutex);
    if (state.enabled) {
      state.pending.emplace(std::make_pair(state.now + std::max(0.0, seconds), id),
                            ManualPerform{QPointer<QObject>(context), context != nullptr, std::move(fn)});
      return id;
    }
  }
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QPointer<QObject> guard(context);
  const bool hasContext = context != nullptr;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, id, guard, hasContext, fn = std::move(fn)] {
    realTimers.remove(id);
    timer->deleteLater();
    if (hasContext && !guard) return;
    fn();
  });
  if (context) QObject::connect(context, &QObject::destroyed, timer, [timer, id] {
      realTimers.remove(id);
      timer->deleteLater();
    });
  realTimers.insert(id, timer);
  timer->start(static_cast<int>(std::max(0.0, seconds) * 1000));
  return id;
}

void DelayedPerform::cancel(Id id) {
  {
    ManualState& state = manual();
    std::lock_guard lock(state.mutex);
    for (auto it = state.pending.begin(); it != state.pending.end(); ++it) {
      if (it->first.second == id) {
        state.pending.erase(it);
        return;
      }
    }
  }
  if (QPointer<QTimer> timer = realTimers.take(id)) {
    timer->stop();
    timer->deleteLater();
  }
}

void ManualTime::enable() {
  std::lock_guard lock(manual().mutex);
  manual().enabled = true;
}

void ManualTime::disable() {
  std::lock_guard lock(manual().mutex);
  manual().enabled = false;
  manual().pending.clear();
}

bool ManualTime::enabled() {
  std::lock_guard lock(manual().mutex);
  return manual().enabled;
}

void ManualTime::advance(double seconds) {
  ManualState& state = manual();
  double target;
  {
    std::lock_guard lock(state.mutex);
    target = state.now + seconds;
  }
  for (;;) {
    ManualPerform perform;
    {
      std::lock_guard lock(state.mutex);
      auto first = state.pending.begin();
      if (first == state.pending.end() || first->first.first > target) {
        state.now = target;
        return;
      }
      state.now = first->first.first;
      perform = std::move(first->second);
      state.pending.erase(first);
    }
    if (perform.hasContext && !perform.context) continue;
    perform.fn();
  }
}

double ManualTime::elapsed() {
  std::lock_guard lock(manual().mutex);
  return manual().now;
}

int ManualTime::pendingCount() {
  std::lock_guard lock(manual().mutex);
  return static_cast<int>(manual().pending.size());
}

}  // namespace platform
