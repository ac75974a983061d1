#include "MissedCallSync.h"

#include <cmath>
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

// The bare answer with which the record service says that the number has no calls.
constexpr qint64 kNoCallsCode = -10000;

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

// A bare code instead of a page: a whole number, or a numeral text as the services' other
// answers sometimes carry it; nothing for any other value.
std::optional<qint64> bareCode(const nlohmann::json& answer) {
  if (answer.is_number_integer()) return answer.get<qint64>();
  if (answer.is_number_float()) {
    const double value = answer.get<double>();
    if (std::trunc(value) == value && std::fabs(value) < 1e15) return static_cast<qint64>(value);
    return std::nullopt;
  }
  if (!answer.is_string()) return std::nullopt;
  bool whole = false;
  const qint64 code = QString::fromStdString(answer.get<std::string>()).trimmed().toLongLong(&whole);
  return whole ? std::optional<qint64>(code) : std::nullopt;
}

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
  if (!parsed->is_object()) {
    // Only -10000 says that there are no calls; any other code refuses the request.
    const std::optional<qint64> code = bareCode(*parsed);
    if (code == kNoCallsCode) return {};
    if (code) return failed(Failure::Refused, QStringLiteral("the record service refused it with code %1").arg(*code));
    return failed(Failure::Refused,
                  QStringLiteral("the record service's answer is neither a page nor a code (a JSON %1)")
                      .arg(QLatin1String(parsed->type_name())));
  }
  if (!MissedCallPage::isSuccess(*parsed)) {
    const std::optional<qint64> code = platform::service_answer::returnCode(*parsed);
    return failed(Failure::Refused, code ? QStringLiteral("the record service refused it with ReturnCode %1").arg(*code)
                                         : QStringLiteral("the record service's answer carries no ReturnCode"));
  }
  return {MissedCallPage::items(*parsed), Failure::None, {}};
}

PageAnswer storeFailure() {
  const std::optional<platform::ObjectStoreError>& failure = PersistentStoreStack::shared().lastFailure();
  const bool busy = failure && failure->cause() == platform::ObjectStoreError::Cause::Busy;
  return failed(busy ? Failure::StoreBusy : Failure::Store,
                QStringLiteral("the record store did not keep it: %1")
                    .arg(failure ? storeErrorText(*failure) : QStringLiteral("no store")));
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
      const PageAnswer failure = storeFailure();
      result.failure = failure.failure;
      result.problem = QStringLiteral("page %1: %2").arg(page).arg(failure.problem);
      return result;
    }
    result.newCalls += static_cast<int>(inserted.size());
    ++result.pagesRead;
    previous = *answer.calls;
  }
}

}  // namespace tool
