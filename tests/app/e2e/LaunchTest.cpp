// What a launch decides and starts: the first screen by the stored number, the outside
// clients, the device token, the pending local notifications.
#include <QDir>
#include <QFile>

#include "BuildSettings.h"
#include "account/screens/LogInViewController.h"
#include "app/e2e/AppTest.h"
#include "kits/DeviceToken.h"
#include "kits/PushNotificationClient.h"
#include "kits/SocialShareKit.h"
#include "kits/UsageAnalytics.h"
#include "platform/application/Application.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Paths.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/RecordingKitSinks.h"
#include "support/TestHome.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
QString appKey() { return QString::fromLatin1(build_settings::AnalyticsAppKey); }

struct StoredNumberCase {
  const char* name;
  const char* stored;  // nullptr: never registered
  bool tabs;

  friend void PrintTo(const StoredNumberCase& c, std::ostream* os) { *os << c.name; }
};

const StoredNumberCase kStoredNumbers[] = {
    {"NeverRegistered", nullptr, false},
    {"TenCharacters", "1391234567", false},
    {"ElevenCharacters", "13912345678", true},
    {"ElevenCharactersNotAMobileNumber", "0231234567x", true},
};

class LaunchDecisionTest : public AppTest, public ::testing::WithParamInterface<StoredNumberCase> {};

TEST_P(LaunchDecisionTest, ShowsTheTabsOnlyForElevenCharactersOrMore) {
  if (GetParam().stored)
    defaults().setObject(QString::fromLatin1(GetParam().stored), QStringLiteral("loginphonenumber"));
  launch();
  EXPECT_EQ(app->logInPhone(), QString::fromLatin1(GetParam().stored));
  EXPECT_EQ(app->lunchAD(), GetParam().tabs);
  EXPECT_EQ(app->window()->rootViewController(),
            GetParam().tabs ? static_cast<QObject*>(app->tabBarController()) : app->logInViewNav());
  // Both containers exist whichever was shown first.
  ASSERT_NE(app->logInViewNav(), nullptr);
  EXPECT_NE(qobject_cast<LogInViewController*>(app->logInViewNav()->viewControllers().value(0)), nullptr);
  EXPECT_NE(app->tabBarController(), nullptr);
  EXPECT_TRUE(app->isOpen());
}

// The records screen of tabs not shown is never loaded: no page request with an empty
// key, no store, nothing drawn over the registration screen.
TEST_P(LaunchDecisionTest, DownloadsAndOpensTheStoreOnlyWhenTheTabsAreShown) {
  if (GetParam().stored)
    defaults().setObject(QString::fromLatin1(GetParam().stored), QStringLiteral("loginphonenumber"));
  launch();
  const auto pageRequests = [this] { return services.services().requests().list("/missedcalls/1-20.html").size(); };
  // A shown records tab asks at once; give a hidden one the same time to show that it does not.
  waitUntil([&] { return pageRequests() > 0; }, GetParam().tabs ? 10 : 1);
  EXPECT_EQ(pageRequests(), GetParam().tabs ? 1u : 0u);
  EXPECT_EQ(QFile::exists(QDir(platform::Paths::documentsDirectory()).filePath(QStringLiteral("Nivora.sqlite"))),
            GetParam().tabs);
}

INSTANTIATE_TEST_SUITE_P(StoredNumbers, LaunchDecisionTest, ::testing::ValuesIn(kStoredNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

struct RemoteRegistrationCase {
  const char* name;
  const char* systemVersion;
  bool categories;

  friend void PrintTo(const RemoteRegistrationCase& c, std::ostream* os) { *os << c.name; }
};

const RemoteRegistrationCase kRemoteRegistrations[] = {{"SevenOne", "7.1", false}, {"Eight", "8.0", true}};

class RemoteNotificationRegistrationTest : public AppTest,
                                           public ::testing::WithParamInterface<RemoteRegistrationCase> {};

TEST_P(RemoteNotificationRegistrationTest, UsesTheFormOfTheSystemVersion) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().systemVersion));
  launch();
  const kits::PushNotificationClient::Record record = kits::PushNotificationClient::sharedInstance().record();
  EXPECT_TRUE(record.started);
  EXPECT_EQ(record.appKey, appKey());
  EXPECT_EQ(record.channel, QStringLiteral("App Store"));
  EXPECT_FALSE(record.logEnabled);
  if (!GetParam().categories) {
    EXPECT_EQ(record.registeredTypes, std::optional<int>(7));
    EXPECT_FALSE(record.registeredSettings.has_value());
    return;
  }
  ASSERT_TRUE(record.registeredSettings.has_value());
  EXPECT_EQ(record.registeredSettings->types, 7);
  ASSERT_EQ(record.registeredSettings->categories.size(), 1);
  const UIMutableUserNotificationCategory& category = record.registeredSettings->categories.front();
  EXPECT_EQ(category.identifier, QStringLiteral("category1"));
  const QList<UIMutableUserNotificationAction> actions =
      category.actionsForContext(UIUserNotificationActionContextDefault);
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0], (UIMutableUserNotificationAction{QStringLiteral("action1_identifier"), QStringLiteral("Accept"),
                                                         UIUserNotificationActivationModeForeground, false, false}));
  EXPECT_EQ(actions[1], (UIMutableUserNotificationAction{QStringLiteral("action2_identifier"), QStringLiteral("Reject"),
                                                         UIUserNotificationActivationModeBackground, true, true}));
}

INSTANTIATE_TEST_SUITE_P(SystemVersions, RemoteNotificationRegistrationTest, ::testing::ValuesIn(kRemoteRegistrations),
                         [](const auto& info) { return std::string(info.param.name); });

using LaunchTest = AppTest;

TEST_F(LaunchTest, CancelsTheLocalNotificationsLeftFromEarlierRuns) {
  Application::sharedApplication().scheduleLocalNotification(
      {QDateTime::currentDateTimeUtc().addDays(1), QStringLiteral("提醒"), {}});
  ASSERT_EQ(Application::sharedApplication().scheduledLocalNotifications().size(), 1);
  launch();
  EXPECT_TRUE(Application::sharedApplication().scheduledLocalNotifications().isEmpty());
}

TEST_F(LaunchTest, StoresTheInstallationsDeviceTokenAsLowerCaseHex) {
  const auto& pushReports = testing_support::RecordingPushSink::installed();
  launch();
  ASSERT_TRUE(waitUntil([] { return !defaults().stringForKey(QStringLiteral("deviceToken")).isEmpty(); }));
  const QByteArray token = kits::DeviceToken::installationToken();
  EXPECT_EQ(defaults().stringForKey(QStringLiteral("deviceToken")), QString::fromLatin1(token.toHex()));
  EXPECT_EQ(pushReports.deviceTokens.all(), QList<QByteArray>{token});
}

TEST_F(LaunchTest, TokenTextHasTwoDigitsPerByteWithoutSeparators) {
  launch();
  QByteArray token(32, '\xff');
  token[0] = '\x0a';
  token[1] = '\x1b';
  app->didRegisterForRemoteNotificationsWithDeviceToken(token);
  const QString text = defaults().stringForKey(QStringLiteral("deviceToken"));
  EXPECT_EQ(text.size(), 64);
  EXPECT_EQ(text.left(6), QStringLiteral("0a1bff"));
  EXPECT_EQ(text, text.toLower());
}

TEST_F(LaunchTest, ARemoteNotificationClearsTheBadgeAndReachesThePushClient) {
  const auto& pushReports = testing_support::RecordingPushSink::installed();
  launch();
  Application::sharedApplication().setApplicationIconBadgeNumber(3);
  const QVariantMap payload{{QStringLiteral("aps"), QVariantMap{{QStringLiteral("badge"), 3}}}};
  kits::PushNotificationClient::sharedInstance().deliverRemoteNotificationForTesting(payload);
  EXPECT_EQ(Application::sharedApplication().applicationIconBadgeNumber(), 0);
  EXPECT_EQ(pushReports.receivedRemoteNotifications.all(), QList<QVariantMap>{payload});
}

TEST_F(LaunchTest, ALocalNotificationClearsTheBadge) {
  launch();
  Application::sharedApplication().setApplicationIconBadgeNumber(2);
  Application::sharedApplication().presentLocalNotificationNow(
      {QDateTime::currentDateTimeUtc(), QStringLiteral("提醒"), {}});
  EXPECT_EQ(Application::sharedApplication().applicationIconBadgeNumber(), 0);
}

TEST_F(LaunchTest, ConfiguresSharingAndUsageAnalytics) {
  launch();
  const kits::SocialShareKit& share = kits::SocialShareKit::sharedInstance();
  EXPECT_FALSE(share.logEnabled());
  EXPECT_EQ(share.appKey(), appKey());
  EXPECT_EQ(share.wechatHandler(),
            (kits::ShareHandlerConfiguration{QString::fromLatin1(build_settings::WeChatAppId),
                                             QString::fromLatin1(build_settings::WeChatAppSecret),
                                             QString::fromLatin1(build_settings::WeChatShareUrl)}));
  EXPECT_EQ(share.qqHandler(), (kits::ShareHandlerConfiguration{QString::fromLatin1(build_settings::QQAppId),
                                                                QString::fromLatin1(build_settings::QQAppKey),
                                                                QString::fromLatin1(build_settings::QQShareUrl)}));
  const kits::UsageAnalytics::Configuration analytics = kits::UsageAnalytics::sharedInstance().configuration();
  EXPECT_TRUE(analytics.started);
  EXPECT_EQ(analytics.appKey, appKey());
  EXPECT_EQ(analytics.reportPolicy, int(kits::UsageAnalytics::Batch));
  EXPECT_EQ(analytics.channel, QStringLiteral("App Store"));
  EXPECT_EQ(analytics.appVersion, QStringLiteral(NIVORA_PROJECT_VERSION));
  EXPECT_FALSE(analytics.logEnabled);
}

TEST_F(LaunchTest, BecomingActiveAsksTheFeedbackServiceForReplies) {
  launch();
  EXPECT_TRUE(waitUntil([this] { return !services.services().requests().list("/feedback/messages").empty(); }));
}

}  // namespace
