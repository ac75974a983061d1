// The platform's notification callbacks: the device token for the registration request,
// and local and remote notifications, which clear the icon badge; and the hand-offs between
// the maker's libraries: the launch ad's end starts the push fetch, a tapped push message
// goes to the promotion component.
#include "account/AccountKeys.h"
#include "config/ServiceEndpoints.h"
#include "AppDelegate.h"
#include "kits/PushNotificationClient.h"
#include "platform/application/Application.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "promotion/ZOVGetMAC.h"
#include "push/PushMessage.h"
#include "push/ZZAppPushMessage.h"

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

void AppDelegate::tapReceivedNotificationHandler(const platform::Notification& notification) {
  const auto* message = std::any_cast<ZZAppPushMessage>(&notification.object);
  if (!message) return;
  ZOVGetMAC::sendMessage().pushMessageClick(message->appID, message->msgUrl);
}

void AppDelegate::lunchADFinished() {
  if (!isOpen_ || pushThread_) return;
  pushThread_.reset(QThread::create(&AppDelegate::pushMessage));
  pushThread_->start();
}

void AppDelegate::pushMessage() { PushMessage::getPushedMessageByAppID(ServiceEndpoints::storeAppId()); }
