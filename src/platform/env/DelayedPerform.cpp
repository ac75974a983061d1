#include "platform/env/DelayedPerform.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace platform {
namespace {

// Real timers by id, per thread, since a QTimer may only be touched on its own thread.
thread_local QHash<DelayedPerform::Id, QPointer<QTimer>> realTimers;

}  // namespace

DelayedPerform::Id DelayedPerform::after(double seconds, QObject* context, std::function<void()> fn) {
  return Environment::current().performAfter(seconds, context, std::move(fn));
}

void DelayedPerform::cancel(Id id) { Environment::current().cancelPerform(id); }

Environment::PerformId startTimerPerform(double seconds, QObject* context, std::function<void()> fn) {
  const Environment::PerformId id = Environment::newPerformId();
  // A perform still pending when the program ends goes with the application object, not as
  // a leak; a timer of another thread cannot have it as parent.
  QCoreApplication* application = QCoreApplication::instance();
  auto* timer = new QTimer(application && application->thread() == QThread::currentThread() ? application : nullptr);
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
  if (context)
    QObject::connect(context, &QObject::destroyed, timer, [timer, id] {
      realTimers.remove(id);
      timer->deleteLater();
    });
  realTimers.insert(id, timer);
  timer->start(static_cast<int>(std::max(0.0, seconds) * 1000));
  return id;
}

void stopTimerPerform(Environment::PerformId id) {
  if (QPointer<QTimer> timer = realTimers.take(id)) {
    timer->stop();
    timer->deleteLater();
  }
}

}  // namespace platform
