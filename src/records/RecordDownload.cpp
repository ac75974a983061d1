#include "RecordDownload.h"

#include <optional>

#include "MissedCallPage.h"
#include "MissedCallPageRequest.h"
#include "NivoraCoerData.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Http.h"
#include "platform/env/OperationQueue.h"

std::shared_ptr<RecordDownload> RecordDownload::create(Events events) {
  return std::shared_ptr<RecordDownload>(new RecordDownload(std::move(events)));
}

RecordDownload::RecordDownload(Events events) : events_(std::move(events)) {}

QString RecordDownload::oldPhoneNumber() const {
  std::lock_guard lock(mutex_);
  return oldPhoneNumber_;
}

void RecordDownload::setOldPhoneNumber(const QString& number) {
  std::lock_guard lock(mutex_);
  oldPhoneNumber_ = number;
}

void RecordDownload::loadData(const QString& kind, Completion completion) {
  if (!canLoadData_.load()) return;
  int page = 0;
  if (kind == QStringLiteral("first")) {
    page = 1;
    pageNumber_.store(page);
  } else if (kind == QStringLiteral("more")) {
    page = pageNumber_.fetch_add(1) + 1;
  } else {
    page = pageNumber_.load();
  }
  loadPage(page, oldPhoneNumber(), std::move(completion));
}

void RecordDownload::loadPage(int page, const QString& number, Completion completion) {
  const platform::HttpRequest request = MissedCallPage::request(page, number);
  // The request's own queue; deleted on the main thread once the answer is handled (a
  // queue cannot be deleted from its own thread).
  auto* queue = new platform::OperationQueue;
  requestsInFlight_.fetch_add(1);
  platform::Http::sendAsynchronous(
      request,
      [self = shared_from_this(), page, number, completion = std::move(completion),
       queue](const platform::HttpResponse& response) {
        self->canLoadData_.store(false);
        bool success = false;
        std::optional<QString> message;
        if (response.ok() && !response.body.isEmpty()) {
          const MissedCallPage::Answer answer = MissedCallPage::answerOf(response.body);
          if (answer.said == MissedCallPage::Answer::Said::Calls) {
            // The store is confined to the main thread; the merge ends before the completion.
            bool ownerHadRecords = false;
            std::vector<NivoraCoerData::MergedCall> inserted;
            platform::Dispatch::mainSync([&] {
              NivoraCoerData& store = NivoraCoerData::sharedCoerData();
              ownerHadRecords = store.holdsRecordsOf(number);
              success = store.InsertMyRecord(answer.calls, number, &inserted);
            });
            if (success && self->events_.callsStored) {
              platform::Dispatch::mainAsync([self, number, ownerHadRecords, inserted = std::move(inserted)] {
                self->events_.callsStored(number, ownerHadRecords, inserted);
              });
            }
            // A page that could not be stored is a failed download, and the list says why.
            if (!success && self->events_.storeFailed) platform::Dispatch::mainAsync(self->events_.storeFailed);
          } else if (!answer.isObject && page == 1) {
            // The list reads objects only: a bare code, the no-calls one too, reads as no data.
            message = QStringLiteral("暂无数据");
          }
        } else if (!response.ok()) {
          if (response.error == platform::HttpNotConnectedToInternet) message = QStringLiteral("请检查网络");
        } else {
          message = QStringLiteral("网络错误");
        }
        if (message && self->events_.message) {
          platform::Dispatch::mainAsync([self, text = *message] { self->events_.message(text); });
        }
        platform::Dispatch::mainAsync([self, completion, success, queue] {
          self->canLoadData_.store(true);
          self->requestsInFlight_.fetch_sub(1);
          if (completion) completion(success);
          delete queue;
        });
      },
      queue);
}
