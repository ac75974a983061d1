#include "kits/PushNotificationClient.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "kits/DeviceToken.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/RecordingKitSinks.h"

using kits::PushNotificationClient;

namespace {

UIUserNotificationSettings categorySettings() {
  UIMutableUserNotificationAction accept;
  accept.identifier = QStringLiteral("action1_identifier");
  accept.title = QStringLiteral("Accept");
  accept.activationMode = UIUserNotificationActivationModeForeground;
  UIMutableUserNotificationAction reject;
  reject.identifier = QStringLiteral("action2_identifier");
  reject.title = QStringLiteral("Reject");
  reject.activationMode = UIUserNotificationActivationModeBackground;
  reject.authenticationRequired = true;
  reject.destructive = true;
  UIMutableUserNotificationCategory category;
  category.identifier = QStringLiteral("category1");
  category.setActions({accept, reject}, UIUserNotificationActionContextDefault);
  return UIUserNotificationSettings::settingsForTypes(
      UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert, {category});
}

}  // namespace

TEST(PushNotificationClient, RegistrationHandsOutTheInstallationTokenLaterOnTheMainThread) {
  PushNotificationClient& client = PushNotificationClient::sharedInstance();
  QList<QByteArray> tokens;
  bool onMainThread = false;
  client.setDeviceTokenHandler([&](const QByteArray& token) {
    onMainThread = QCoreApplication::instance()->thread() == QThread::currentThread();
    tokens.append(token);
  });
  client.registerRemoteNotificationAndUserNotificationSettings(categorySettings());
  EXPECT_TRUE(tokens.isEmpty()) << "the token arrives after the registering call, as on the handset";
  ASSERT_TRUE(runEventsUntil([&] { return !tokens.isEmpty(); }));
  EXPECT_EQ(tokens, QList<QByteArray>{kits::DeviceToken::installationToken()});
  EXPECT_TRUE(onMainThread);

  client.registerForRemoteNotificationTypes(7);
  ASSERT_TRUE(runEventsUntil([&] { return tokens.size() == 2; }));
  EXPECT_EQ(tokens.at(1), tokens.at(0));
}

TEST(PushNotificationClient, RecordsWhatItWasAsked) {
  PushNotificationClient& client = PushNotificationClient::sharedInstance();
  const auto& recorded = testing_support::RecordingPushSink::installed();
  const QVariantMap launchOptions{{QStringLiteral("remote"), QStringLiteral("payload")}};
  client.startWithAppkey(QStringLiteral("5f3a9c1e7b2d4a6c8e0f1a2b"), launchOptions);
  client.registerRemoteNotificationAndUserNotificationSettings(categorySettings());
  client.setChannel(QStringLiteral("App Store"));
  client.setLogEnabled(false);
  client.registerDeviceToken(QByteArray(32, '\x0a'));

  const PushNotificationClient::Record record = client.record();
  EXPECT_TRUE(record.started);
  EXPECT_EQ(record.appKey, QStringLiteral("5f3a9c1e7b2d4a6c8e0f1a2b"));
  EXPECT_EQ(record.launchOptions, launchOptions);
  ASSERT_TRUE(record.registeredSettings.has_value());
  EXPECT_EQ(*record.registeredSettings, categorySettings());
  EXPECT_FALSE(record.registeredTypes.has_value());
  const QList<UIMutableUserNotificationAction> actions =
      record.registeredSettings->categories.value(0).actionsForContext(UIUserNotificationActionContextDefault);
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions.at(1).identifier, QStringLiteral("action2_identifier"));
  EXPECT_EQ(record.channel, QStringLiteral("App Store"));
  EXPECT_FALSE(record.logEnabled);
  EXPECT_EQ(recorded.deviceTokens.all(), QList<QByteArray>{QByteArray(32, '\x0a')});
}

TEST(PushNotificationClient, ADeliveredRemoteNotificationReachesTheHandler) {
  PushNotificationClient& client = PushNotificationClient::sharedInstance();
  const auto& recorded = testing_support::RecordingPushSink::installed();
  QList<QVariantMap> received;
  client.setRemoteNotificationHandler([&](const QVariantMap& userInfo) {
    received.append(userInfo);
    client.didReceiveRemoteNotification(userInfo);
  });
  const QVariantMap payload{
      {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("未接来电")}}}};
  client.deliverRemoteNotificationForTesting(payload);
  EXPECT_EQ(received, QList<QVariantMap>{payload});
  EXPECT_EQ(recorded.receivedRemoteNotifications.all(), QList<QVariantMap>{payload});
}
