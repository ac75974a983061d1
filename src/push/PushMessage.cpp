#include "PushMessage.h"

#include <QEventLoop>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>

#include "config/ServiceEndpoints.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

constexpr double kFetchTimeoutSeconds = 10;
// Bare answers of the message service that carry no message.
constexpr qint64 kSentinels[] = {-10000, -10001, -99999};

std::atomic<PushMessage*> existingDriver{nullptr};

bool isSentinel(const QString& text) {
  const qint64 value = platform::json::integerValue(text);
  return std::find(std::begin(kSentinels), std::end(kSentinels), value) != std::end(kSentinels);
}

}  // namespace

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

void PushMessage::removeAllPush() {
  if (PushMessage* driver = existingDriver.load(std::memory_order_acquire)) driver->removePush();
}

void PushMessage::removePush() { manager_.removeAllMessage(); }

void PushMessage::getMessageByAppID(const QString& appId) {
  if (manager_.open()) manager_.cleanUpData();
  _done = false;
  jsonData.clear();

  // The platform keeps no cache of answers: the answer always comes from the network.
  platform::HttpRequest request;
  request.url = ServiceEndpoints::newMessageWithFill(appId);
  request.timeoutSeconds = kFetchTimeoutSeconds;
  // Lives on this thread, so the callbacks run here, inside the loop below. The loop runs
  // until the one completion has been delivered, so it outlives every use.
  QObject runLoopAnchor;
  QEventLoop runLoop;
  platform::Http::sendAsynchronous(request, [this, anchor = &runLoopAnchor](const platform::HttpResponse& response) {
    QMetaObject::invokeMethod(
        anchor,
        [this, response] {
          if (!response.ok()) {
            connection(ConnectionFailure{response.error, response.errorText});
            return;
          }
          connection(ConnectionResponse{response.status});
          if (!response.body.isEmpty()) connection(response.body);
          connectionDidFinishLoading();
        },
        Qt::QueuedConnection);
  });
  while (!_done) runLoop.processEvents(QEventLoop::WaitForMoreEvents);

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
    const std::optional<nlohmann::json> answer = platform::json::parse(jsonData);
    if (!answer || !answer->is_object()) return std::nullopt;
    return msg(*answer);
  }();
  if (selected) {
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
