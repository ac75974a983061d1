#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "UserNotificationSettings.h"

namespace kits {

// The push-notification service client, together with the platform side it stands on:
// registering for remote notifications hands out the installation's device token
// (DeviceToken) through the token handler, later on the main thread, as the platform's
// token callback would; a remote notification reaches the app through the remote
// notification handler. How the app has set the client up is kept (record()); the device
// tokens and remote notifications handed to it go to sinks, since here no push service is
// there to take them: the client's own sink writes them to the debug log (while the log
// switch is on), a test adds one that records. Sinks are called on the calling thread,
// outside the lock.
class PushNotificationClient {
 public:
  using DeviceTokenHandler = std::function<void(const QByteArray& deviceToken)>;
  using RemoteNotificationHandler = std::function<void(const QVariantMap& userInfo)>;

  // How the app has set the client up.
  struct Record {
    QString appKey;
    QVariantMap launchOptions;
    bool started = false;
    std::optional<int> registeredTypes;                            // the older registration's type mask
    std::optional<UIUserNotificationSettings> registeredSettings;  // the combined registration
    QString channel;
    bool logEnabled = true;
  };

  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void deviceTokenRegistered(const QByteArray& deviceToken) = 0;     // registerDeviceToken
    virtual void remoteNotificationReceived(const QVariantMap& userInfo) = 0;  // didReceiveRemoteNotification
  };

  static PushNotificationClient& sharedInstance();

  void startWithAppkey(const QString& appKey, const QVariantMap& launchOptions);
  // The older registration (system versions before 8): a mask of UIUserNotificationType.
  void registerForRemoteNotificationTypes(int types);
  // Registration for remote notifications together with user-notification settings.
  void registerRemoteNotificationAndUserNotificationSettings(const UIUserNotificationSettings& settings);
  void registerDeviceToken(const QByteArray& deviceToken);
  void didReceiveRemoteNotification(const QVariantMap& userInfo);
  void setChannel(const QString& channel);
  void setLogEnabled(bool enabled);

  // The platform callbacks of the application delegate. Either may be empty.
  void setDeviceTokenHandler(DeviceTokenHandler handler);
  void setRemoteNotificationHandler(RemoteNotificationHandler handler);
  // Delivers a remote notification as the platform would. REQUIRES: main thread.
  void deliverRemoteNotificationForTesting(const QVariantMap& userInfo);

  Record record() const;

  void addSink(std::shared_ptr<Sink> sink);
  void removeSink(const std::shared_ptr<Sink>& sink);

 private:
  PushNotificationClient();  // the shared instance only: token hand-outs refer to it later
  void handOutDeviceToken();
  void logIfEnabled(const QString& text) const;  // REQUIRES: mutex_ not held
  QList<std::shared_ptr<Sink>> sinks() const;

  mutable std::mutex mutex_;
  Record record_;                                        // guarded by mutex_
  QList<std::shared_ptr<Sink>> sinks_;                   // guarded by mutex_
  DeviceTokenHandler tokenHandler_;                      // guarded by mutex_
  RemoteNotificationHandler remoteNotificationHandler_;  // guarded by mutex_
};

}  // namespace kits
