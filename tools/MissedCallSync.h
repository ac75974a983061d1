#pragma once

#include <QString>

namespace tool {

// How a download of every page ended.
struct SyncResult {
  enum class Failure {
    None,
    Network,    // no answer: offline, time-out, refused connection, an HTTP error status, an empty body
    Refused,    // an answer, but not a page: a refusing code, bare or in an object, or a body that is not JSON
    Store,      // the record store could not keep a page
    StoreBusy,  // another program held the record store longer than a write waits
  };
  Failure failure = Failure::None;
  QString problem;    // one line, when failed
  int newCalls = 0;   // calls stored for the first time, also those of the pages before a failure
  int pagesRead = 0;  // pages merged
};

// Downloads every page of the number's missed calls into the record store
// (MissedCallPage::fetchEveryPage) and says how it ended in the command's words.
// REQUIRES: main thread.
SyncResult syncMissedCalls(const QString& number);

}  // namespace tool
