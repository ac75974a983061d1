#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the main thread's event loop until `done` holds or a generous bound has passed;
// answers `done`. The bound only keeps a broken test from hanging.
template <class Predicate>
bool runEventsUntil(Predicate done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}
