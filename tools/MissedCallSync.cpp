#include "MissedCallSync.h"

#include "StoreErrorText.h"
#include "records/EveryMissedCallPage.h"

namespace tool {
namespace {

using Answer = MissedCallPage::Answer;
using Ending = MissedCallPage::EveryPage::Ending;
using Failure = SyncResult::Failure;

QString unansweredProblem(const platform::HttpResponse& response) {
  if (!response.ok())
    return QStringLiteral("the record service cannot be reached: %1 (error %2)")
        .arg(response.errorText)
        .arg(response.error);
  if (!response.succeeded()) return QStringLiteral("the record service answered HTTP status %1").arg(response.status);
  return QStringLiteral("the record service answered nothing");
}

QString notAPageProblem(const Answer& answer) {
  if (answer.said == Answer::Said::Refusal) {
    if (!answer.isObject) return QStringLiteral("the record service refused it with code %1").arg(*answer.code);
    return answer.code ? QStringLiteral("the record service refused it with ReturnCode %1").arg(*answer.code)
                       : QStringLiteral("the record service's answer carries no ReturnCode");
  }
  if (answer.valueType.empty()) return QStringLiteral("the record service's answer is not JSON");
  return QStringLiteral("the record service's answer is neither a page nor a code (a JSON %1)")
      .arg(QString::fromStdString(answer.valueType));
}

}  // namespace

SyncResult syncMissedCalls(const QString& number) {
  const MissedCallPage::EveryPage pages = MissedCallPage::fetchEveryPage(number);
  SyncResult result;
  result.newCalls = pages.newCalls;
  result.pagesRead = pages.pagesRead;
  QString problem;
  switch (pages.ending) {
    case Ending::Done:
      return result;
    case Ending::Unanswered:
      result.failure = Failure::Network;
      problem = unansweredProblem(pages.response);
      break;
    case Ending::NotAPage:
      result.failure = Failure::Refused;
      problem = notAPageProblem(pages.answer);
      break;
    case Ending::StoreFailed: {
      const bool busy = pages.storeError && pages.storeError->cause() == platform::ObjectStoreError::Cause::Busy;
      result.failure = busy ? Failure::StoreBusy : Failure::Store;
      problem = QStringLiteral("the record store did not keep it: %1")
                    .arg(pages.storeError ? storeErrorText(*pages.storeError) : QStringLiteral("no store"));
      break;
    }
    case Ending::Endless:
      // Not a page number of its own: the limit was passed, no page was asked for.
      result.failure = Failure::Refused;
      result.problem = QStringLiteral("the record service still sent calls after %1 pages")
                           .arg(MissedCallPage::EveryPage::kMostPages);
      return result;
  }
  result.problem = QStringLiteral("page %1: %2").arg(pages.page).arg(problem);
  return result;
}

}  // namespace tool
