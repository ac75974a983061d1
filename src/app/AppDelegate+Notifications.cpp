// The platform's notification callbacks: the device token for the registration request,
// and local and remote notifications, which clear the icon badge; and the hand-offs between
// the maker's libraries: the launch ad's end starts the push fetch, a tapped push message
// goes to the promotion component.
#include <QDeadlineTimer>

#include "AppDelegate.h"
#include "account/AccountKeys.h"
#include "config/ServiceEndpoints.h"
#include "kits/PushNotificationClient.h"
#include "platform/application/Application.h"
#include "platform/env/Environment.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "promotion/ZOVGetMAC.h"
#include "push/PushMessage.h"
#include "push/ZZAppPushMessage.h"

namespace {

// How long the quit waits for the push fetch to end once asked to stop: it ends at once
// unless a step it cannot leave (a ledger locked by another program) holds it.
constexpr int kPushThreadStopMilliseconds = 2000;

}  // namespace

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
  pushThread_ = platform::Environment::current().startOwnedThread(&AppDelegate::pushMessage);
}

void AppDelegate::pushMessage() { PushMessage::getPushedMessageByAppID(ServiceEndpoints::storeAppId()); }

void AppDelegate::stopPushThread() {
  if (!pushThread_) return;
  PushMessage::stopFetching(pushThread_.get());
  if (pushThread_->wait(QDeadlineTimer(kPushThreadStopMilliseconds))) return;
  // Destroying a running thread's object ends the process. Left, it touches only the push
  // driver, which is never destroyed, and stops at its next step; the process ends first.
  (void)pushThread_.release();
}
