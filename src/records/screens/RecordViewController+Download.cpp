#include <optional>

#include "RecordDownloadState.h"
#include "RecordViewController.h"
#include "RefreshTitle.h"
#include "config/ServiceEndpoints.h"
#include "platform/DelayedPerform.h"
#include "platform/Dispatch.h"
#include "platform/Environment.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/OperationQueue.h"
#include "platform/UserDefaults.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "promotion/MyLib_Secret.h"
#include "records/MissedCallPage.h"
#include "records/NivoraCoerData.h"

namespace {

constexpr double kTitleDelaySeconds = 1.0;

}  // namespace

void RecordViewController::startLoadData(const QString& kind) {
  platform::Dispatch::performInBackground(
      [state = state_, screen = QPointer<RecordViewController>(this), kind] { loadData(state, screen, kind); });
}

void RecordViewController::requestLoadData(const QString& kind) { loadData(state_, this, kind); }

void RecordViewController::loadData(const std::shared_ptr<RecordDownloadState>& state,
                                    QPointer<RecordViewController> screen, const QString& kind) {
  if (!state->canLoadData.load()) return;
  int page = 0;
  if (kind == QStringLiteral("first")) {
    page = 1;
    state->pageNumber.store(page);
  } else if (kind == QStringLiteral("more")) {
    page = state->pageNumber.fetch_add(1) + 1;
  } else {
    page = state->pageNumber.load();
  }
  // The completion runs on the main thread.
  loadPage(state, screen, page, state->oldPhoneNumber(), [screen](bool success) {
    if (!screen) return;
    // The whole store for the number the screen shows now, whatever page arrived.
    if (success) screen->reloadListFromStore();
    screen->handleData(success);
  });
}

void RecordViewController::requestLoadDataPage(int page, const QString& andPhoneNumber, std::function<void(bool)> withCompletion) {
  loadPage(state_, this, page, andPhoneNumber, std::move(withCompletion));
}

void RecordViewController::loadPage(const std::shared_ptr<RecordDownloadState>& state, QPointer<RecordViewController> screen,
                                    int page, const QString& number, Completion completion) {
  platform::HttpRequest request;
  request.url = ServiceEndpoints::missedCallsPage(page, MyLib_Secret::EncodingString(number), ServiceEndpoints::storeAppId(),
                                                  ServiceEndpoints::shortVersion());
  request.timeoutSeconds = kRequestTimeoutSeconds;
  // The request's own queue; deleted on the main thread once the answer is handled (a
  // queue cannot be deleted from its own thread).
  auto* queue = new platform::OperationQueue;
  platform::Http::sendAsynchronous(
      request,
      [state, screen, page, number, completion = std::move(completion), queue](const platform::HttpResponse& response) {
        state->canLoadData.store(false);
        bool success = false;
        std::optional<QString> message;
        if (response.ok() && !response.body.isEmpty()) {
          const std::optional<nlohmann::json> parsed = platform::json::parse(response.body);
          if (parsed && parsed->is_object()) {
            if (MissedCallPage::isSuccess(*parsed)) {
              const nlohmann::json items = MissedCallPage::items(*parsed);
              // The store is confined to the main thread; the merge ends before the completion.
              platform::Dispatch::mainSync([&] { success = NivoraCoerData::sharedCoerData().InsertMyRecord(items, number); });
              // A page that could not be stored is a failed download, and the screen says why.
              if (!success) {
                platform::Dispatch::mainAsync([screen] {
                  if (screen) screen->tellStoreFailure(StoreOperation::Saving);
                });
              }
            }
          } else if (page == 1) {
            message = QStringLiteral("暂无数据");
          }
        } else if (!response.ok()) {
          if (response.error == platform::HttpNotConnectedToInternet) message = QStringLiteral("请检查网络");
        } else {
          message = QStringLiteral("网络错误");
        }
        if (message) {
          platform::Dispatch::mainAsync([screen, text = *message] {
            if (screen) screen->OnlyWords(text);
          });
        }
        platform::Dispatch::mainAsync([state, completion, success, queue] {
          state->canLoadData.store(true);
          if (completion) completion(success);
          delete queue;
        });
      },
      queue);
}

void RecordViewController::handleData(bool success) {
  if (success) {
    const QString title = lastRefreshTitle(platform::Environment::current().now());
    platform::UserDefaults::standardUserDefaults().setObject(title, QStringLiteral("LastUpdated"));
    platform::DelayedPerform::after(kTitleDelaySeconds, this, [this, title] { addRefreshControlTitle(title); });
  }
  refreshControl()->endRefreshing();
  tableView()->reloadData();
  emit dataHandled(success);
}

void RecordViewController::addRefreshControlTitle(const QString& text) { refreshControl()->setAttributedTitle(text); }
