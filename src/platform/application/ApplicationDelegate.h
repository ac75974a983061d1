#pragma once

#include <QByteArray>
#include <QVariantMap>

#include "platform/application/LocalNotification.h"

// What the platform's application object tells its delegate. Every callback runs on the
// main thread.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // The launch; the answer is the platform's "launched", which nothing here refuses.
  virtual bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) = 0;
  virtual void applicationDidBecomeActive() {}
  virtual void applicationWillTerminate() {}
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray&) {}
  virtual void didReceiveLocalNotification(const LocalNotification&) {}
  virtual void didReceiveRemoteNotification(const QVariantMap&) {}
};
