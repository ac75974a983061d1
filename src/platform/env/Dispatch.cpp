#include "platform/env/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/env/Environment.h"

namespace platform {

bool Dispatch::isMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void Dispatch::mainAsync(std::function<void()> fn) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void Dispatch::mainSync(const std::function<void()>& fn) {
  if (isMainThread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void Dispatch::globalAsync(std::function<void()> fn) { Environment::current().schedule(std::move(fn)); }

void Dispatch::performInBackground(std::function<void()> fn) { Environment::current().startThread(std::move(fn)); }

}  // namespace platform
