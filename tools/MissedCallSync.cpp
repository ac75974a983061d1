#include "MissedCallSync.h"

#include <optional>
#include <vector>

#include "StoreErrorText.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/ServiceAnswer.h"
#include "records/MissedCallPage.h"
#include "records/MissedCallPageRequest.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"

namespace tool {
namespace {

// Twenty calls a page: four hundred thousand calls, far beyond any one number's, so only a
// service that never ends its pages reaches it.
constexpr int kMostPages = 20000;

using Failure = SyncResult::Failure;

struct PageAnswer {
  std::optional<nlohmann::json> calls;  // the page's calls; nothing when the pages have ended
  Failure failure = Failure::None;
  QString problem;
};

PageAnswer failed(Failure failure, QString problem) { return {std::nullopt, failure, std::move(problem)}; }

// Reads the answer as the records list does, telling apart what the list shows alike.
PageAnswer readAnswer(const platform::HttpResponse& response) {
  if (!response.ok())
    return failed(Failure::Network, QStringLiteral("the record service cannot be reached: %1 (error %2)")
                                        .arg(response.errorText)
                                        .arg(response.error));
  if (response.status < 200 || response.status > 299)
    return failed(Failure::Network, QStringLiteral("the record service answered HTTP status %1").arg(response.status));
  if (response.body.isEmpty()) return failed(Failure::Network, QStringLiteral("the record service answered nothing"));
  const std::optional<nlohmann::json> parsed = platform::json::parse(response.body);
  if (!parsed) return failed(Failure::Refused, QStringLiteral("the record service's answer is not JSON"));
  // A bare code instead of a page is how the service says it has no calls to give.
  if (!parsed->is_object()) return {};
  if (!MissedCallPage::isSuccess(*parsed)) {
    const std::optional<qint64> code = platform::service_answer::returnCode(*parsed);
    return failed(Failure::Refused, code ? QStringLiteral("the record service refused it with ReturnCode %1").arg(*code)
                                         : QStringLiteral("the record service's answer carries no ReturnCode"));
  }
  return {MissedCallPage::items(*parsed), Failure::None, {}};
}

QString storeProblem() {
  const std::optional<platform::ObjectStoreError>& failure = PersistentStoreStack::shared().lastFailure();
  return QStringLiteral("the record store did not keep it: %1")
      .arg(failure ? storeErrorText(*failure) : QStringLiteral("no store"));
}

}  // namespace

SyncResult syncMissedCalls(const QString& number) {
  SyncResult result;
  nlohmann::json previous;
  for (int page = 1;; ++page) {
    if (page > kMostPages) {
      result.failure = Failure::Refused;
      result.problem = QStringLiteral("the record service still sent calls after %1 pages").arg(kMostPages);
      return result;
    }
    const PageAnswer answer = readAnswer(platform::Http::sendSynchronous(MissedCallPage::request(page, number)));
    if (answer.failure != Failure::None) {
      result.failure = answer.failure;
      result.problem = QStringLiteral("page %1: %2").arg(page).arg(answer.problem);
      return result;
    }
    // A service that answers every page number with the same calls has no more to give.
    if (!answer.calls || answer.calls->empty() || *answer.calls == previous) return result;
    std::vector<NivoraCoerData::MergedCall> inserted;
    if (!NivoraCoerData::sharedCoerData().InsertMyRecord(*answer.calls, number, &inserted)) {
      result.failure = Failure::Store;
      result.problem = QStringLiteral("page %1: %2").arg(page).arg(storeProblem());
      return result;
    }
    result.newCalls += static_cast<int>(inserted.size());
    ++result.pagesRead;
    previous = *answer.calls;
  }
}

}  // namespace tool
