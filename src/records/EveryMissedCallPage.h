#pragma once

#include <QString>
#include <optional>

#include "MissedCallPage.h"
#include "platform/env/Http.h"
#include "platform/store/ObjectStoreError.h"

namespace MissedCallPage {

// How a download of every page ended.
struct EveryPage {
  enum class Ending {
    Done,         // the pages ended: a page without calls, the no-calls code, or a repeated page
    Unanswered,   // no page: a transport error, a status other than 2xx, or an empty body
    NotAPage,     // the answer was no page of calls (a refusal or a malformed answer)
    StoreFailed,  // the record store did not keep a page
    Endless,      // the service still sent calls after kMostPages pages
  };
  // Twenty calls a page: four hundred thousand calls, far beyond any one number's, so only a
  // service that never ends its pages reaches it.
  static constexpr int kMostPages = 20000;

  Ending ending = Ending::Done;
  int page = 0;                                          // the page that ended it, when not Done
  platform::HttpResponse response;                       // Ending::Unanswered: what the transport got
  Answer answer;                                         // Ending::NotAPage: what the page said
  std::optional<platform::ObjectStoreError> storeError;  // Ending::StoreFailed: why, when the store said
  int newCalls = 0;   // calls stored for the first time, also those of the pages before a failure
  int pagesRead = 0;  // pages merged
};

// Downloads the number's missed calls page by page (1, 2, ...) with the records list's
// request and merges each page into the record store as the list does, so calls already
// stored or deleted are not stored again. Each page is merged in one write transaction of
// its own: a failure keeps the pages merged before it. A bare code other than the no-calls
// code ends the pages as a refusal. REQUIRES: main thread.
EveryPage fetchEveryPage(const QString& number);

}  // namespace MissedCallPage
