#include "EveryMissedCallPage.h"

#include <vector>

#include "MissedCallPageRequest.h"
#include "NivoraCoerData.h"
#include "PersistentStoreStack.h"

namespace MissedCallPage {

EveryPage fetchEveryPage(const QString& number) {
  EveryPage result;
  nlohmann::json previous;
  for (int page = 1;; ++page) {
    result.page = page;
    if (page > EveryPage::kMostPages) {
      result.ending = EveryPage::Ending::Endless;
      return result;
    }
    platform::HttpResponse response = platform::Http::sendSynchronous(request(page, number));
    if (!response.succeeded() || response.body.isEmpty()) {
      result.ending = EveryPage::Ending::Unanswered;
      result.response = std::move(response);
      return result;
    }
    Answer answer = answerOf(response.body);
    if (answer.said == Answer::Said::NoCalls) break;
    if (answer.said != Answer::Said::Calls) {
      result.ending = EveryPage::Ending::NotAPage;
      result.answer = std::move(answer);
      return result;
    }
    // A service that answers every page number with the same calls has no more to give.
    if (answer.calls.empty() || answer.calls == previous) break;
    std::vector<NivoraCoerData::MergedCall> inserted;
    if (!NivoraCoerData::sharedCoerData().InsertMyRecord(answer.calls, number, &inserted)) {
      result.ending = EveryPage::Ending::StoreFailed;
      result.storeError = PersistentStoreStack::shared().lastFailure();
      return result;
    }
    result.newCalls += static_cast<int>(inserted.size());
    ++result.pagesRead;
    previous = std::move(answer.calls);
  }
  result.page = 0;
  return result;
}

}  // namespace MissedCallPage
