#include "support/EventLoop.h"

#include <QtCore/qtestsupport_core.h>
#include <QDeadlineTimer>

bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const QDeadlineTimer deadline(bound);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}
