#include "PushMessage.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <utility>

#include "PushSelection.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/net/Json.h"

namespace {

constexpr double kFetchTimeoutSeconds = 10;
// Bare answers of the message service that carry no message.
constexpr qint64 kSentinels[] = {-10000, -10001, -99999};

std::atomic<PushMessage*> existingDriver{nullptr};

bool isSentinel(const QString& text) {
  const qint64 value = platform::json::integerValue(text);
  return std::find(std::begin(kSentinels), std::end(kSentinels), value) != std::end(kSentinels);
}

bool stopRequested() { return QThread::currentThread()->isInterruptionRequested(); }

}  // namespace

// The answer of one fetch's exchange. The exchange may end after the fetch has stopped
// waiting (a quit), so it reaches only this, which it shares, and wakes the fetch thread's
// run loop only while that thread waits.
struct PushMessage::PendingAnswer {
  // REQUIRES: the fetch thread, with its event loop's dispatcher.
  PendingAnswer() : waiter(QAbstractEventDispatcher::instance()) {}

  void deliver(platform::HttpResponse delivered) {
    std::lock_guard lock(mutex);
    response = std::move(delivered);
    if (waiter) waiter->wakeUp();
  }
  void wake() {
    std::lock_guard lock(mutex);
    if (waiter) waiter->wakeUp();
  }
  std::optional<platform::HttpResponse> take() {
    std::lock_guard lock(mutex);
    return std::exchange(response, std::nullopt);
  }
  // The fetch thread waits no more; its dispatcher may go with it.
  void leave() {
    std::lock_guard lock(mutex);
    waiter = nullptr;
  }

  std::mutex mutex;
  std::optional<platform::HttpResponse> response;  // guarded by mutex
  QAbstractEventDispatcher* waiter;                // guarded by mutex
};

PushMessage& PushMessage::shared() {
  // Never released: the presentation and the host may use it until the process ends.
  static PushMessage* const driver = [] {
    auto* created = new PushMessage;
    existingDriver.store(created, std::memory_order_release);
    return created;
  }();
  return *driver;
}

void PushMessage::getPushedMessageByAppID(const QString& appId) { shared().getMessageByAppID(appId); }

void PushMessage::stopFetching(QThread* host) {
  host->requestInterruption();
  if (PushMessage* driver = existingDriver.load(std::memory_order_acquire)) {
    std::lock_guard lock(driver->mutex_);
    for (const std::shared_ptr<PendingAnswer>& pending : driver->waiting_) pending->wake();
  }
}

void PushMessage::removeAllPush() {
  if (PushMessage* driver = existingDriver.load(std::memory_order_acquire)) driver->removePush();
}

void PushMessage::removePush() { manager_.removeAllMessage(); }

void PushMessage::getMessageByAppID(const QString& appId) {
  if (stopRequested()) return;
  if (manager_.open()) manager_.cleanUpData();
  _done = false;
  jsonData.clear();

  // The platform keeps no cache of answers: the answer always comes from the network.
  platform::HttpRequest request;
  request.url = ServiceEndpoints::newMessageWithFill(appId);
  request.timeoutSeconds = kFetchTimeoutSeconds;
  QEventLoop runLoop;  // before the pending answer, which needs the loop's dispatcher
  const auto pending = std::make_shared<PendingAnswer>();
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(pending);
  }
  platform::Http::sendAsynchronous(
      request, [pending](const platform::HttpResponse& response) { pending->deliver(response); }, &fetchQueue_);
  // A stop wakes the loop; a stop asked for before the entry into waiting_ is seen here.
  while (!_done && !stopRequested()) {
    if (const std::optional<platform::HttpResponse> response = pending->take()) {
      if (!response->ok()) {
        connection(ConnectionFailure{response->error, response->errorText});
        continue;
      }
      connection(ConnectionResponse{response->status});
      if (!response->body.isEmpty()) connection(response->body);
      connectionDidFinishLoading();
      continue;
    }
    runLoop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  {
    std::lock_guard lock(mutex_);
    std::erase(waiting_, pending);
  }
  pending->leave();
  if (stopRequested()) return;

  asyncAnalyticsPush(appId);
}

void PushMessage::connection(const ConnectionResponse&) { jsonData.clear(); }

void PushMessage::connection(const QByteArray& didReceiveData) { jsonData.append(didReceiveData); }

void PushMessage::connection(const ConnectionFailure& didFailWithError) {
  platform::log(
      QStringLiteral("push message fetch failed: %1 %2").arg(didFailWithError.code).arg(didFailWithError.text));
  _done = true;
}

void PushMessage::connectionDidFinishLoading() {
  const std::optional<ZZAppPushMessage> selected = [this]() -> std::optional<ZZAppPushMessage> {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(jsonData);
    if (utf8.hasError() || isSentinel(text)) return std::nullopt;
    const std::optional<nlohmann::json> answer = PushSelection::parse(jsonData);
    if (!answer || !answer->is_object()) return std::nullopt;
    return msg(*answer);
  }();
  if (selected && !stopRequested()) {
    {
      std::lock_guard lock(mutex_);
      messagePush_ = selected;
    }
    receivePushMessage(*selected);
  }
  _done = true;
}

std::optional<ZZAppPushMessage> PushMessage::messagePush() const {
  std::lock_guard lock(mutex_);
  return messagePush_;
}
