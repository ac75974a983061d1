#include "support/PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace bench {

PrivateSessionBus::~PrivateSessionBus() {
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.terminate();
  if (!daemon_.waitForFinished(10000)) daemon_.kill();
}

bool PrivateSessionBus::start() {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (program.isEmpty()) {
    errors_ = QStringLiteral("dbus-daemon is not installed (scripts/setup installs it)");
    return false;
  }
  daemon_.start(program,
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  const QDeadlineTimer deadline(10000);
  while (!daemon_.canReadLine() && !deadline.hasExpired() && daemon_.state() != QProcess::NotRunning)
    daemon_.waitForReadyRead(100);
  address_ = QString::fromLatin1(daemon_.readLine()).trimmed();
  if (address_.isEmpty()) {
    errors_ = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(daemon_.readAllStandardError());
    return false;
  }
  return true;
}

}  // namespace bench
