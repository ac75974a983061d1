#pragma once

#include <QLockFile>
#include <QString>

// One running application per installation home. Two beside each other would download and
// merge the same calls twice, bring back a call deleted in the other and create the service
// contact twice. The lock is a file in the home, held until the process ends; a process
// that died holding it leaves a stale file that the next start takes over. A home that
// cannot be written (a read-only mount, a restored backup) can hold no lock, and nothing
// started on it can write what another would lose: it runs without one.
// REQUIRES: main thread.
class InstallationLock {
 public:
  enum class Result {
    Held,          // this process holds the lock
    ReadOnlyHome,  // no running process holds it, and the home cannot be written to take it
    Refused,       // a running process holds it, or its file cannot be used
  };

  InstallationLock();

  // Takes the lock. Unless Held, *problem says in one sentence for the user which process
  // holds it, why the file cannot be used, or that the home can only be read.
  Result acquire(QString* problem);

  // The lock file of the current installation home.
  static QString path();

 private:
  QLockFile file_;
};
