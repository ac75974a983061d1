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

// Downloads the number's missed calls page by page (1, 2, ...) from the record service
// and merges each page into the record store as the records list does, so calls already
// stored or deleted are not stored again. Pages end with a page that holds no call, with
// the bare code -10000 (the service's way of saying it has none), or with a page that
// repeats the one before. Each page is merged in one write transaction of its
// own: a failure keeps the pages merged before it. REQUIRES: main thread.
SyncResult syncMissedCalls(const QString& number);

}  // namespace tool
