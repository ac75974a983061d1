#include "InstallationLock.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Paths.h"

InstallationLock::InstallationLock() : file_(path()) {
  // A running application holds the lock for as long as it runs: only a holder that is no
  // longer running makes the file stale.
  file_.setStaleLockTime(0);
}

QString InstallationLock::path() { return platform::Paths::home() + QStringLiteral("/Library/nivora.lock"); }

bool InstallationLock::acquire(QString* problem) {
  QDir().mkpath(QFileInfo(path()).path());
  if (file_.tryLock(0)) return true;
  const QString home = QDir::toNativeSeparators(platform::Paths::home());
  if (file_.error() == QLockFile::LockFailedError) {
    qint64 pid = 0;
    QString hostname;
    QString application;
    const QString holder = file_.getLockInfo(&pid, &hostname, &application)
                               ? QStringLiteral("process %1").arg(pid)
                               : QStringLiteral("another process");
    *problem = QStringLiteral("Nivora is already running for the installation at %1 (%2); use that window, or quit "
                              "it before starting another.")
                   .arg(home, holder);
  } else {
    *problem = QStringLiteral("cannot create the lock file %1 of the installation at %2; check that the folder can "
                              "be written.")
                   .arg(QDir::toNativeSeparators(path()), home);
  }
  return false;
}
