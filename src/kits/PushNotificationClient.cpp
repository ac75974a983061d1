#include "PushNotificationClient.h"

#include "DeviceToken.h"
#include "KeyMask.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Log.h"

namespace kits {
namespace {

class LogSink : public PushNotificationClient::Sink {
 public:
  explicit LogSink(const PushNotificationClient& client) : client_(client) {}
  void deviceTokenRegistered(const QByteArray& deviceToken) override {
    if (client_.record().logEnabled)
      platform::log(QStringLiteral("PushNotificationClient: device token of %1 bytes").arg(deviceToken.size()));
  }
  void remoteNotificationReceived(const QVariantMap&) override {
    if (client_.record().logEnabled)
      platform::log(QStringLiteral("PushNotificationClient: remote notification received"));
  }

 private:
  const PushNotificationClient& client_;
};

}  // namespace

PushNotificationClient::PushNotificationClient() : sinks_{std::make_shared<LogSink>(*this)} {}

PushNotificationClient& PushNotificationClient::sharedInstance() {
  static PushNotificationClient client;
  return client;
}

void PushNotificationClient::startWithAppkey(const QString& appKey, const QVariantMap& launchOptions) {
  {
    std::lock_guard lock(mutex_);
    record_.appKey = appKey;
    record_.launchOptions = launchOptions;
    record_.started = true;
  }
  logIfEnabled(QStringLiteral("PushNotificationClient: started with app key %1").arg(maskedKey(appKey)));
}

void PushNotificationClient::registerForRemoteNotificationTypes(int types) {
  {
    std::lock_guard lock(mutex_);
    record_.registeredTypes = types;
  }
  logIfEnabled(QStringLiteral("PushNotificationClient: registered for remote notifications, types %1").arg(types));
  handOutDeviceToken();
}

void PushNotificationClient::registerRemoteNotificationAndUserNotificationSettings(
    const UIUserNotificationSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    record_.registeredSettings = settings;
  }
  logIfEnabled(QStringLiteral("PushNotificationClient: registered for remote notifications, types %1, %2 categories")
                   .arg(settings.types)
                   .arg(settings.categories.size()));
  handOutDeviceToken();
}

void PushNotificationClient::registerDeviceToken(const QByteArray& deviceToken) {
  for (const std::shared_ptr<Sink>& sink : sinks()) sink->deviceTokenRegistered(deviceToken);
}

void PushNotificationClient::didReceiveRemoteNotification(const QVariantMap& userInfo) {
  for (const std::shared_ptr<Sink>& sink : sinks()) sink->remoteNotificationReceived(userInfo);
}

void PushNotificationClient::setChannel(const QString& channel) {
  std::lock_guard lock(mutex_);
  record_.channel = channel;
}

void PushNotificationClient::setLogEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  record_.logEnabled = enabled;
}

void PushNotificationClient::setDeviceTokenHandler(DeviceTokenHandler handler) {
  std::lock_guard lock(mutex_);
  tokenHandler_ = std::move(handler);
}

void PushNotificationClient::setRemoteNotificationHandler(RemoteNotificationHandler handler) {
  std::lock_guard lock(mutex_);
  remoteNotificationHandler_ = std::move(handler);
}

void PushNotificationClient::deliverRemoteNotificationForTesting(const QVariantMap& userInfo) {
  RemoteNotificationHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = remoteNotificationHandler_;
  }
  if (handler) handler(userInfo);
}

PushNotificationClient::Record PushNotificationClient::record() const {
  std::lock_guard lock(mutex_);
  return record_;
}

void PushNotificationClient::addSink(std::shared_ptr<Sink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.append(std::move(sink));
}

void PushNotificationClient::removeSink(const std::shared_ptr<Sink>& sink) {
  std::lock_guard lock(mutex_);
  sinks_.removeAll(sink);
}

QList<std::shared_ptr<PushNotificationClient::Sink>> PushNotificationClient::sinks() const {
  std::lock_guard lock(mutex_);
  return sinks_;
}

// The platform answers a registration later, on the main thread, never inside the
// registering call; the handler is looked up then, so one installed after the
// registration still receives the token.
void PushNotificationClient::handOutDeviceToken() {
  platform::Dispatch::mainAsync([this] {
    const QByteArray token = DeviceToken::installationToken();
    DeviceTokenHandler handler;
    {
      std::lock_guard lock(mutex_);
      handler = tokenHandler_;
    }
    if (handler) handler(token);
  });
}

void PushNotificationClient::logIfEnabled(const QString& text) const {
  {
    std::lock_guard lock(mutex_);
    if (!record_.logEnabled) return;
  }
  platform::log(text);
}

}  // namespace kits
