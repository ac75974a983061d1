#include "platform/env/RunLoopThread.h"

#include <QMetaObject>

namespace platform {

RunLoopThread::RunLoopThread() : anchor_(new QObject) {
  anchor_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, anchor_, &QObject::deleteLater);
}

RunLoopThread::~RunLoopThread() {
  stop();
  if (!thread_.isFinished() && !thread_.isRunning()) delete anchor_;  // never started
}

void RunLoopThread::start() { thread_.start(); }

void RunLoopThread::perform(std::function<void()> fn) {
  QMetaObject::invokeMethod(anchor_, std::move(fn), Qt::QueuedConnection);
}

void RunLoopThread::stop() {
  if (!thread_.isRunning()) return;
  thread_.quit();
  thread_.wait();
}

}  // namespace platform
