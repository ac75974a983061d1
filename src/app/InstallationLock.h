#pragma once

#include <QLockFile>
#include <QString>

// One running application per installation home. Two beside each other would download and
// merge the same calls twice, bring back a call deleted in the other and create the service
// contact twice. The lock is a file in the home, held until the process ends; a process
// that died holding it leaves a stale file that the next start takes over.
// REQUIRES: main thread.
class InstallationLock {
 public:
  InstallationLock();

  // Whether this process now holds the lock; otherwise *problem says, in one sentence for
  // the user, which process holds it or why the file cannot be used.
  bool acquire(QString* problem);

  // The lock file of the current installation home.
  static QString path();

 private:
  QLockFile file_;
};
