// The platform's notification callbacks: the device token for the registration request,
// and local and remote notifications, which clear the icon badge.
#include "AppDelegate.h"
#include "account/AccountKeys.h"
#include "kits/PushNotificationClient.h"
#include "platform/application/Application.h"
#include "platform/UserDefaults.h"

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
  kits::PushNotificationClient::sharedInstance().registerDeviceToken(deviceToken);
  // Lower-case hexadecimal, two digits per byte, no separators: what the registration sends.
  AccountKeys::deviceToken.setValue(QString::fromLatin1(deviceToken.toHex()));
}

void AppDelegate::didReceiveLocalNotification(const LocalNotification&) {
  Application::sharedApplication().setApplicationIconBadgeNumber(0);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
  Application::sharedApplication().setApplicationIconBadgeNumber(0);
  kits::PushNotificationClient::sharedInstance().didReceiveRemoteNotification(userInfo);
}
