#include "InstallationLock.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/env/Paths.h"

namespace {

// What the lock file says of its holder, when it can be read.
struct Holder {
  qint64 pid = 0;
  QString hostname;
  QString application;
};

// A holder on another machine (a shared folder) counts as running: nothing here can tell.
// A process id in an old lock may since belong to another program, which holds nothing.
bool isRunning(const Holder& holder) {
  if (!holder.hostname.isEmpty() && holder.hostname != QSysInfo::machineHostName()) return true;
  if (holder.pid <= 0 || (::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno != EPERM)) return false;
  const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(holder.pid)).symLinkTarget();
  return program.isEmpty() || QFileInfo(program).fileName() == holder.application;
}

// Why files cannot be created in the folder (a read-only mount, an immutable folder), or
// nothing when they can. Asked of the system, which also answers for root.
std::optional<QString> whyNotWritable(const QString& folder) {
  if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) return std::nullopt;
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

InstallationLock::InstallationLock() : file_(path()) {
  // A running application holds the lock for as long as it runs: only a holder that is no
  // longer running makes the file stale.
  file_.setStaleLockTime(0);
}

QString InstallationLock::path() { return platform::Paths::home() + QStringLiteral("/Library/nivora.lock"); }

InstallationLock::Result InstallationLock::acquire(QString* problem) {
  const QString folder = QFileInfo(path()).path();
  QDir().mkpath(folder);
  if (file_.tryLock(0)) return Result::Held;
  const QString home = QDir::toNativeSeparators(platform::Paths::home());
  Holder holder;
  const bool known = file_.error() == QLockFile::LockFailedError &&
                     file_.getLockInfo(&holder.pid, &holder.hostname, &holder.application);
  if (known && isRunning(holder)) {
    *problem = QStringLiteral(
                   "Nivora is already running for the installation at %1 (process %2); use that window, or "
                   "quit it before starting another.")
                   .arg(home)
                   .arg(holder.pid);
    return Result::Refused;
  }
  if (const std::optional<QString> reason = whyNotWritable(QFileInfo::exists(folder) ? folder : home)) {
    *problem = QStringLiteral(
                   "the installation at %1 cannot be written (%2): Nivora shows what it holds and stores "
                   "nothing new.")
                   .arg(home, *reason);
    return Result::ReadOnlyHome;
  }
  if (known) {
    *problem = QStringLiteral(
                   "cannot take over the lock file %1, left by process %2, which has ended; remove it and "
                   "start again.")
                   .arg(QDir::toNativeSeparators(path()))
                   .arg(holder.pid);
  } else if (file_.error() == QLockFile::LockFailedError) {
    *problem = QStringLiteral(
                   "Nivora is already running for the installation at %1 (another process); use that "
                   "window, or quit it before starting another.")
                   .arg(home);
  } else {
    *problem = QStringLiteral(
                   "cannot create the lock file %1 of the installation at %2; check that the folder can "
                   "be written.")
                   .arg(QDir::toNativeSeparators(path()), home);
  }
  return Result::Refused;
}
